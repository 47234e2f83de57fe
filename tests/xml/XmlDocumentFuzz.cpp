// Fuzz target: arbitrary bytes as a settings file and as document text. Every element
// is visited with the navigation calls and its text read; elements are added at cursor
// positions the input chooses, and after each addition the table kept up by AddElement
// must equal the table of a fresh parse of the new text. A fault aborts.

#include "Utf8Codec.h"
#include "XmlDocument.h"
#include "XmlTableCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMaxDepth = 48;          // the walk copies the document at every level
constexpr int kMaxVisits = 2000;

[[noreturn]] void Fail(const std::string& what, const CXmlDocument& document)
{
    std::fprintf(stderr, "xml fuzz: %s\nstatus: %s\ntext: %s\n", what.c_str(), document.GetStatusText().c_str(),
                 Utf16ToUtf8(document.GetDocumentText()).c_str());
    std::abort();
}

void Check(bool condition, const char* what, const CXmlDocument& document)
{
    if (!condition)
        Fail(what, document);
}

void CheckTable(const CXmlDocument& document, bool wellFormed)
{
    std::string fault = CheckTableLinks(document);
    if (!fault.empty())
        Fail("table: " + fault, document);
    fault = CompareWithReparse(document, wellFormed);
    if (!fault.empty())
        Fail("edited table: " + fault, document);
}

// The file LoadFile reads the input from, made once and removed at exit.
class CInputFile
{
public:
    CInputFile()
    {
        char name[] = "/tmp/talwick-xml-fuzz-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            std::abort();
        close(fd);
        m_strPath = name;
    }
    ~CInputFile() { unlink(m_strPath.c_str()); }
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

const std::string& InputFile()
{
    static const CInputFile file;
    return file.Path();
}

// Visits the elements under the parent position of `level` (which has no current
// element) and returns their texts. The texts of each element's children, read with
// FindNextChild / GetChildText, must equal what the walk one level down reads with
// FindNextElement / GetElementText.
std::vector<std::string> Walk(const CXmlDocument& level, int depth, int& visits)
{
    std::vector<std::string> texts;
    CXmlDocument cursor = level;
    while (visits < kMaxVisits && cursor.FindNextElement()) {
        ++visits;
        texts.push_back(cursor.GetElementText());
        std::vector<std::string> childTexts;
        std::vector<std::string> childNames;
        while (cursor.FindNextChild()) {
            childTexts.push_back(cursor.GetChildText());
            childNames.push_back(cursor.GetChildName());
        }
        if (!childTexts.empty())
            Check(texts.back().empty(), "an element with children has text", cursor);
        if (childTexts.empty() || depth >= kMaxDepth)
            continue;

        CXmlDocument inside = cursor;
        Check(inside.EnterElement(), "cannot enter the current element", inside);
        inside.ResetPosition();
        if (Walk(inside, depth + 1, visits) != childTexts && visits < kMaxVisits)
            Fail("child texts differ between the two walks", inside);

        CXmlDocument search = cursor;
        search.EnterElement();
        search.ResetPosition();
        for (const std::string& name : childNames)
            Check(search.FindNextElement(name), "a child is not found by its own name", search);
    }
    return texts;
}

// Adds a few elements at cursor positions chosen by the input, checking the table after
// each addition.
void Edit(CXmlDocument document, const uint8_t* data, size_t size)
{
    const bool wellFormed = (document.GetElementTable()[0].flags & XmlElementRecord::kIllFormed) == 0;
    const size_t steps = std::min<size_t>(size, 6);
    for (size_t i = 0; i < steps; ++i) {
        const uint8_t choice = data[size - 1 - i];
        for (int move = 0; move < (choice >> 4) % 4; ++move) {
            switch ((choice >> (2 * move)) & 3) {
            case 0: document.FindNextElement(); break;
            case 1: document.EnterElement(); break;
            case 2: document.FindNextChild(); break;
            default: document.ResetPosition(); break;
            }
        }
        const std::string text(reinterpret_cast<const char*>(data) + i, std::min<size_t>(size - i, choice % 8));
        Check(document.AddElement("n" + std::to_string(i), text), "AddElement refused a valid name", document);
        CheckTable(document, wellFormed);
    }
}

void Exercise(const CXmlDocument& document, const uint8_t* data, size_t size)
{
    CheckTable(document, true);
    int visits = 0;
    Walk(document, 0, visits);
    Edit(document, data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // As a file.
    if (FILE* file = std::fopen(InputFile().c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    CXmlDocument loaded;
    const bool valid = loaded.LoadFile(InputFile());
    CXmlDocument parsed;
    Check(parsed.SetDocumentText(bytes) == valid, "LoadFile and SetDocumentText disagree", parsed);
    Check(loaded.GetDocumentText() == parsed.GetDocumentText(), "LoadFile and SetDocumentText read different texts",
          parsed);
    Check(loaded.GetStatusText().rfind(std::to_string(size) + " bytes to ", 0) == 0, "unexpected read status", loaded);
    Exercise(loaded, data, size);

    // Written and read back, the text is the same.
    Check(loaded.SaveFile(), "SaveFile failed", loaded);
    CXmlDocument reloaded;
    reloaded.LoadFile(InputFile());
    Check(reloaded.GetDocumentText() == loaded.GetDocumentText(), "text changed through a file", reloaded);

    // As UTF-16 text, lone surrogates and all.
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    CXmlDocument wide;
    wide.SetDocumentText(std::move(units));
    Exercise(wide, data, size);
    return 0;
}
