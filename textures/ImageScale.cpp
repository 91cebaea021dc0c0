// Rescaling an image file to a maximum width into another file, whose
// extension chooses the written format.
#include "VexaOgreAppGLTF/CreateGLTFObj.h"

#include "frame/EngineString.h"
#include "VexaOgreAppGLTF/platform/CFile.h"
#include "platform/DebugOutput.h"
#include "textures/ImageDecoding.h"
#include "textures/WidthLimit.h"

#include <OgreImage.h>

#include <vector>

namespace {

// The whole file, or false when it cannot be opened.
bool ReadWholeFile(const CString& path, std::vector<unsigned char>& bytes)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error))
        return false;
    bytes.resize(static_cast<unsigned int>(file.GetLength()));
    bytes.resize(file.Read(bytes.data(), static_cast<unsigned int>(bytes.size())));
    file.Close();
    return true;
}

void ReportUndecodable(const CString& path)
{
    CString text;
    text.Format("VX : %s", path.GetString());
    OutputDebugStringA(text);
}

} // namespace

bool CCreateGLTFObj::ImageScale(const CString& source, const CString& destination, unsigned int maxWidth)
{
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(source, bytes))
        return false;

    Ogre::Image image;
    try {
        DecodeImage(CopyIntoStream(bytes.data(), static_cast<unsigned int>(bytes.size())), image);
    } catch (...) {
        ReportUndecodable(source);
        return false;
    }
    bytes = std::vector<unsigned char>();

    // Resizing and saving are not guarded: their exceptions reach the host.
    if (!LimitWidth(image, maxWidth))
        return false;
    image.save(ToEngine(destination));
    return true;
}
