// The module's application object. On this platform a module runs its
// application's start-up when the shared library is loaded and its shutdown
// when it is unloaded: CWinAppModule, defined right after the application
// object in the same file, does that through static construction order.
#pragma once

class CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr) : m_appName(appName) {}
    virtual ~CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual int InitInstance() { return 1; }
    virtual int ExitInstance() { return 0; }

    const char* m_appName;
};

// Runs InitInstance on construction and ExitInstance on destruction. Objects
// created during InitInstance (function-local statics) are destroyed after
// ExitInstance, and the application object after them.
class CWinAppModule {
public:
    explicit CWinAppModule(CWinApp& app) : m_app(app) { m_app.InitInstance(); }
    ~CWinAppModule() { m_app.ExitInstance(); }
    CWinAppModule(const CWinAppModule&) = delete;
    CWinAppModule& operator=(const CWinAppModule&) = delete;

private:
    CWinApp& m_app;
};
