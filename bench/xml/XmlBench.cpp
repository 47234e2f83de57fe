// XML engine benchmarks against pugixml: SetDocumentText (UTF-16 in) against
// load_buffer (the same content in UTF-8), LoadFile against load_file, memory held per
// element, and AddElement appending many children. Documents are generated: settings-
// like, deeply nested, attribute-heavy and text-heavy, at about 1 MB and 20 MB.

#include "Utf8Codec.h"
#include "XmlDocument.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <map>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

enum class Shape { Settings, Nested, Attributes, Text };

// The result goes into both benchmark names and sample file names, so it must differ between
// shapes and stay valid in a path.
const char* ShapeName(Shape shape)
{
    switch (shape) {
    case Shape::Settings: return "settings";
    case Shape::Nested: return "nested";
    case Shape::Attributes: return "attributes";
    case Shape::Text: return "text";
    }
    return "";
}

// Small deterministic generator, so every run measures the same documents.
class CNumbers
{
public:
    // Unsigned arithmetic wraps modulo 2^32, which this recurrence relies on. From the seed 12345
    // the first result is 87628868.
    uint32_t Next() { return m_state = m_state * 1664525u + 1013904223u; }
    std::string Word()
    {
        // The two words with non-ASCII letters make the parsers and the UTF-16 conversion handle
        // multi-byte sequences. The literal is split before the final "e" because that letter is a
        // hexadecimal digit and would otherwise be read as part of the escape.
        static const char* const words[] = {"lens", "page", "zoom", "camera", "contrast", "reading", "Gr\xC3\xB6\xC3\x9F" "e",
                                            "light", "focus", "paper", "line", "magnifier", "caf\xC3\xA9", "letter"};
        return words[Next() % std::size(words)];
    }

private:
    uint32_t m_state = 12345;
};

// Appends whole records until the text has at least target bytes, so it ends well-formed and
// slightly over the target. The 4096 spare bytes reserved cover the last record and the closing
// tag, as the longest record, a text paragraph, stays near 3 KB; the string therefore never
// reallocates while growing.
std::string Generate(Shape shape, size_t target)
{
    CNumbers numbers;
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><orvanta>\r\n";
    text.reserve(target + 4096);
    while (text.size() < target) {
        switch (shape) {
        case Shape::Settings:
            text += "<camera>\r\n<folder>/home/reader/Pictures/" + numbers.Word() + "/" + std::to_string(numbers.Next() % 1000) +
                    "</folder>\r\n<web>http://example.invalid/start?x=1&amp;y=" + std::to_string(numbers.Next() % 100) +
                    "</web>\r\n<offsetX>" + std::to_string(int(numbers.Next() % 41) - 20) + "</offsetX>\r\n<offsetY>" +
                    std::to_string(int(numbers.Next() % 41) - 20) +
                    "</offsetY>\r\n<m_nDefault3DMode>2</m_nDefault3DMode>\r\n<m_n3DColor>" +
                    std::to_string(numbers.Next() % 5) + "</m_n3DColor>\r\n<m_bShow3DModeButton>1</m_bShow3DModeButton>\r\n"
                    "</camera>\r\n";
            break;
        case Shape::Nested: {
            constexpr int kDepth = 100;
            for (int level = 0; level < kDepth; ++level)
                text += "<level" + std::to_string(level) + " n=\"" + std::to_string(level) + "\">";
            text += numbers.Word();
            // Closing runs from level 99 back to 0, the reverse of opening, or the tags would not
            // match.
            for (int level = kDepth - 1; level >= 0; --level)
                text += "</level" + std::to_string(level) + ">";
            text += "\r\n";
            break;
        }
        case Shape::Attributes:
            text += "<item id=\"" + std::to_string(numbers.Next()) + "\"";
            // Even attributes use double quotes and odd ones single quotes, so both forms are
            // parsed.
            for (int a = 0; a < 10; ++a)
                text += " attribute" + std::to_string(a) + (a % 2 ? "='" : "=\"") + numbers.Word() + " " + numbers.Word() +
                        (a % 2 ? "'" : "\"");
            text += "/>\r\n";
            break;
        case Shape::Text:
            text += "<p>";
            // An entity follows words 49, 99 and so on up to 299, six in each paragraph, so the
            // parser cannot pass the text through without decoding.
            for (int w = 0; w < 300; ++w)
                text += numbers.Word() + (w % 50 == 49 ? " &amp; " : " ");
            text += "</p>\r\n";
            break;
        }
    }
    text += "</orvanta>\r\n";
    return text;
}

// One document in the three forms the benchmarks take as input, so both libraries are measured on
// the same content.
struct Sample
{
    std::string utf8;
    std::u16string utf16;
    std::string path;
};

// Folder for the sample files, removed at exit.
class CSampleFolder
{
public:
    CSampleFolder()
    {
        // mkdtemp replaces the six X characters in place and creates the folder, so it needs a
        // writable string, which afterwards holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "talwick-xml-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_strPath = pattern;
    }
    ~CSampleFolder()
    {
        // The error_code overload reports failure without throwing. An exception leaving this
        // destructor would terminate the program.
        std::error_code error;
        std::filesystem::remove_all(m_strPath, error);
    }
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

const std::string& TemporaryFolder()
{
    static const CSampleFolder folder;
    return folder.Path();
}

// Builds a sample on first request and keeps it for the rest of the run. An empty utf8 marks an
// entry that operator[] has only just created. References into a std::map stay valid when other
// entries are added, so a benchmark can hold the result while further samples are made.
const Sample& GetSample(Shape shape, size_t megabytes)
{
    static std::map<std::pair<Shape, size_t>, Sample> samples;
    Sample& sample = samples[{shape, megabytes}];
    if (sample.utf8.empty()) {
        // The shift turns megabytes into bytes: 20 becomes 20971520.
        sample.utf8 = Generate(shape, megabytes << 20);
        sample.utf16 = Utf8ToUtf16(sample.utf8);
        sample.path = TemporaryFolder() + "/" + ShapeName(shape) + std::to_string(megabytes) + ".xml";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a benchmark opens it.
        std::ofstream(sample.path, std::ios::binary) << sample.utf8;
    }
    return sample;
}

// pugixml's heap use, counted through its allocation hooks.
size_t g_pugiBytes = 0;

// Stores the requested size in front of the memory handed out, so that PugiDeallocate can subtract
// it later. The prefix is as wide as max_align_t to keep the returned pointer aligned for any
// ordinary type. With a prefix of 32 bytes, a request for 100 allocates 132, returns the address
// 32 bytes in and counts 100.
void* PugiAllocate(size_t size)
{
    auto* block = static_cast<size_t*>(std::malloc(size + sizeof(std::max_align_t)));
    *block = size;
    g_pugiBytes += size;
    return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

// Steps back over the prefix to find the size and the address malloc gave. The pointer must come
// from PugiAllocate; with another one, both the count and the call to free would go wrong.
void PugiDeallocate(void* pointer)
{
    auto* block = reinterpret_cast<size_t*>(static_cast<char*>(pointer) - sizeof(std::max_align_t));
    g_pugiBytes -= *block;
    std::free(block);
}

size_t CountPugiElements(const pugi::xml_document& document)
{
    struct Counter : pugi::xml_tree_walker
    {
        size_t elements = 0;
        bool for_each(pugi::xml_node& node) override
        {
            // Adds 1 for an element and 0 for text and other nodes. Returning true below keeps the
            // walk going, while false would end it early.
            elements += node.type() == pugi::node_element;
            return true;
        }
    } counter;
    // traverse is not a const member, although this walker only reads the nodes.
    const_cast<pugi::xml_document&>(document).traverse(counter);
    return counter.elements;
}

// Throughput is based on the UTF-8 size even where UTF-16 is parsed, so the rates of the two
// libraries refer to the same amount of content.
void Report(benchmark::State& state, const Sample& sample, size_t elements)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sample.utf8.size()));
    state.counters["elements"] = double(elements);
}

void ReportOurs(benchmark::State& state, const Sample& sample, const CXmlDocument& document)
{
    const size_t elements = document.GetElementCount() - 1;
    Report(state, sample, elements);
    state.counters["table_bytes_per_element"] = double(document.GetElementTable().GetAllocatedBytes()) / double(elements);
    state.counters["record_bytes_per_element"] = double(sizeof(XmlElementRecord));
}

// g_pugiBytes counts what all living pugixml documents hold, so the given document must be the
// only one alive when this is called.
void ReportPugi(benchmark::State& state, const Sample& sample, const pugi::xml_document& document)
{
    const size_t elements = CountPugiElements(document);
    Report(state, sample, elements);
    // pugixml keeps its own copy of the text inside its allocations; take it out so the
    // figure compares with the table alone.
    state.counters["tree_bytes_per_element"] = double(g_pugiBytes - sample.utf8.size()) / double(elements);
}

void BM_SetDocumentText(benchmark::State& state, Shape shape, size_t megabytes)
{
    const Sample& sample = GetSample(shape, megabytes);
    for (auto _ : state) {
        // The document is created and destroyed inside the timed loop, so the figure includes
        // freeing it.
        CXmlDocument document;
        benchmark::DoNotOptimize(document.SetDocumentText(sample.utf16));
    }
    // The documents of the loop are gone by now; one more parse, outside the timing, supplies a
    // live one for the memory counters.
    CXmlDocument document;
    document.SetDocumentText(sample.utf16);
    ReportOurs(state, sample, document);
}

void BM_PugiLoadBuffer(benchmark::State& state, Shape shape, size_t megabytes)
{
    const Sample& sample = GetSample(shape, megabytes);
    for (auto _ : state) {
        pugi::xml_document document;
        // Naming the encoding spares pugixml from detecting it. load_buffer parses a private copy
        // and leaves the sample intact for the next iteration.
        benchmark::DoNotOptimize(
            document.load_buffer(sample.utf8.data(), sample.utf8.size(), pugi::parse_default, pugi::encoding_utf8));
    }
    pugi::xml_document document;
    document.load_buffer(sample.utf8.data(), sample.utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    ReportPugi(state, sample, document);
}

// The text handed over rather than copied, against pugixml parsing its buffer in
// place: the parse alone. The copies are made outside the timing.
void BM_SetDocumentTextMoved(benchmark::State& state, Shape shape, size_t megabytes)
{
    const Sample& sample = GetSample(shape, megabytes);
    for (auto _ : state) {
        state.PauseTiming();
        std::u16string text = sample.utf16;
        CXmlDocument document;
        state.ResumeTiming();
        benchmark::DoNotOptimize(document.SetDocumentText(std::move(text)));
        state.PauseTiming();   // not the destruction either
        // Assigning an empty document releases the parsed one while the clock is stopped.
        document = CXmlDocument();
        state.ResumeTiming();
    }
    CXmlDocument document;
    document.SetDocumentText(sample.utf16);
    ReportOurs(state, sample, document);
}

void BM_PugiLoadBufferInplace(benchmark::State& state, Shape shape, size_t megabytes)
{
    const Sample& sample = GetSample(shape, megabytes);
    for (auto _ : state) {
        state.PauseTiming();
        // Parsing in place changes the buffer and leaves the tree pointing into it, so each
        // iteration needs a fresh copy. The text is declared before the document so that it is
        // destroyed after it.
        std::string text = sample.utf8;
        pugi::xml_document document;
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            document.load_buffer_inplace(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    // Each tree has been reset by now, so the element count is passed as 0 and only the throughput
    // carries meaning.
    Report(state, sample, 0);
}

void BM_LoadFile(benchmark::State& state, Shape shape, size_t megabytes)
{
    const Sample& sample = GetSample(shape, megabytes);
    for (auto _ : state) {
        CXmlDocument document;
        // GetSample has already written this file in the same process, so reads will normally come
        // from the page cache and the figure says little about the disk.
        benchmark::DoNotOptimize(document.LoadFile(sample.path));
    }
    CXmlDocument document;
    document.LoadFile(sample.path);
    ReportOurs(state, sample, document);
}

void BM_PugiLoadFile(benchmark::State& state, Shape shape, size_t megabytes)
{
    const Sample& sample = GetSample(shape, megabytes);
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_file(sample.path.c_str(), pugi::parse_default, pugi::encoding_utf8));
    }
    pugi::xml_document document;
    document.load_file(sample.path.c_str(), pugi::parse_default, pugi::encoding_utf8);
    ReportPugi(state, sample, document);
}

// Builds the whole list anew in every iteration, including the short set-up that parses the empty
// list, finds it and enters it, in that order, before children are added. Running it with 10000
// and 100000 children shows whether the cost of one append grows with the length of the list.
void BM_AddElement(benchmark::State& state)
{
    const auto children = state.range(0);
    for (auto _ : state) {
        CXmlDocument document;
        document.SetDocumentText("<?xml version=\"1.0\" encoding=\"utf-8\"?><list/>");
        document.FindNextElement("list");
        document.EnterElement();
        for (int64_t i = 0; i < children; ++i)
            document.AddElement("item", "value");
        benchmark::DoNotOptimize(document.GetElementCount());
    }
    state.SetItemsProcessed(state.iterations() * children);
    // The rate flag multiplies the children by the iterations and divides by the time; the invert
    // flag turns that into seconds per element. If 10000 children take 2 ms, the rate is 5 million
    // a second and the counter 2e-7 s, or 200 ns.
    state.counters["ns_per_element"] =
        benchmark::Counter(double(children), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}

void RegisterAll()
{
    // The hooks must be in place before pugixml allocates anything, or PugiDeallocate would look
    // for a size prefix that was never written.
    pugi::set_memory_management_functions(PugiAllocate, PugiDeallocate);
    for (const size_t megabytes : {size_t(1), size_t(20)}) {
        for (const Shape shape : {Shape::Settings, Shape::Nested, Shape::Attributes, Shape::Text}) {
            // Gives names such as "SetDocumentText/nested/20MB", which a benchmark filter can
            // select. Samples are generated when a benchmark runs, not here, so a filtered run
            // does not pay for the others.
            const std::string suffix = std::string("/") + ShapeName(shape) + "/" + std::to_string(megabytes) + "MB";
            benchmark::RegisterBenchmark(("SetDocumentText" + suffix).c_str(), BM_SetDocumentText, shape, megabytes)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("PugiLoadBuffer" + suffix).c_str(), BM_PugiLoadBuffer, shape, megabytes)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("SetDocumentTextMoved" + suffix).c_str(), BM_SetDocumentTextMoved, shape,
                                         megabytes)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("PugiLoadBufferInplace" + suffix).c_str(), BM_PugiLoadBufferInplace, shape,
                                         megabytes)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("LoadFile" + suffix).c_str(), BM_LoadFile, shape, megabytes)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("PugiLoadFile" + suffix).c_str(), BM_PugiLoadFile, shape, megabytes)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("AddElement", BM_AddElement)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    // glibc moves its mmap threshold to the size of the last large block freed, so a
    // block of the same size may be mapped and faulted in afresh on every parse, or not,
    // by chance of sizes. Fixed thresholds make repeated parses reuse memory for both
    // libraries alike, and the figures measure the parsers.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    // Free memory at the top of the heap goes back to the system only beyond this size, so the
    // next parse finds it still mapped. The value, 536870912, still fits the int that mallopt
    // takes.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so anything left is a mistake and stops the
    // program before a long run starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
