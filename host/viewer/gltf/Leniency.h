// Values that a widespread producer writes in a non-conforming form which has
// one obvious reading (a bare boolean where the schema has a one-element
// array, 12.0 for the integer 12, ...) are read, not refused, and each such
// reading leaves a one-line note. A loader collects the notes of one document
// by keeping a LenientReadings in scope while it reads; readers anywhere below
// it record through LenientReadings::Note without being handed the list.
#pragma once

#include <string>
#include <vector>

namespace gltf {

class LenientReadings {
public:
    // Collects into `notes` (each text once) on this thread until destroyed;
    // an earlier collector is restored then.
    explicit LenientReadings(std::vector<std::string>& notes);
    ~LenientReadings();
    LenientReadings(const LenientReadings&) = delete;
    LenientReadings& operator=(const LenientReadings&) = delete;

    // Records `text` with the collector in scope, if any.
    static void Note(const std::string& text);

private:
    std::vector<std::string>& m_notes;
    LenientReadings* m_outer;
};

} // namespace gltf
