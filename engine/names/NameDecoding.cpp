#include "NameDecoding.h"

#include "LazyLibrary.h"
#include "NameScore.h"

#include <uchardet.h>

#include <cerrno>
#include <iconv.h>
#include <strings.h>

namespace quorvane::engine::names {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Other usual names of the offered code pages, as uchardet and other tools say them.
struct Alias {
    const char* alias;
    const char* name;
};
constexpr Alias kAliases[] = {
    {"IBM437", "CP437"},          {"IBM850", "CP850"},          {"IBM852", "CP852"},
    {"IBM866", "CP866"},          {"IBM737", "CP737"},          {"CP1253", "Windows-1253"},
    {"CP1250", "Windows-1250"},   {"CP1251", "Windows-1251"},
    {"CP1252", "Windows-1252"},   {"LATIN1", "ISO-8859-1"},     {"LATIN2", "ISO-8859-2"},
    {"SHIFT_JIS", "Shift-JIS"},   {"SJIS", "Shift-JIS"},        {"WINDOWS-31J", "Shift-JIS"},
    {"GBK", "GB18030"},           {"GB2312", "GB18030"},        {"CP936", "GB18030"},
    {"CP950", "Big5"},            {"BIG5-HKSCS", "Big5"},       {"UHC", "EUC-KR"},
    {"CP949", "EUC-KR"},
};

const CodePage* offered(std::string_view encoding)
{
    const auto same = [&](const char* name) {
        return encoding.size() == std::char_traits<char>::length(name) &&
               ::strncasecmp(encoding.data(), name, encoding.size()) == 0;
    };
    for (const Alias& a : kAliases)
        if (same(a.alias))
            encoding = a.name;
    for (const CodePage& page : commonCodePages())
        if (same(page.name) || same(page.charset))
            return &page;
    return nullptr;
}

#define QUORVANE_UCHARDET_FUNCTIONS(X)                                                                                 \
    X(uchardet_new) X(uchardet_delete) X(uchardet_handle_data) X(uchardet_data_end) X(uchardet_get_charset)
struct UchardetLibrary {
    QUORVANE_UCHARDET_FUNCTIONS(QUORVANE_LAZY_MEMBER)
};

const UchardetLibrary* uchardetLibrary()
{
    static const UchardetLibrary* const loaded =
        loadLibrary<UchardetLibrary>("libuchardet.so.0", [](void* handle, UchardetLibrary& table) {
            bool complete = true;
            QUORVANE_UCHARDET_FUNCTIONS(QUORVANE_LAZY_RESOLVE)
            return complete;
        });
    return loaded;
}

// What uchardet makes of `sample`; "" when it cannot tell or is missing.
std::string uchardetGuess(const std::string& sample)
{
    const UchardetLibrary* lib = uchardetLibrary();
    if (!lib)
        return {};
    uchardet_t detector = lib->uchardet_new();
    if (!detector)
        return {};
    std::string charset;
    if (lib->uchardet_handle_data(detector, sample.data(), sample.size()) == 0) {
        lib->uchardet_data_end(detector);
        if (const char* found = lib->uchardet_get_charset(detector))
            charset = found;
    }
    lib->uchardet_delete(detector);
    return charset;
}

// Enough of an archive's names to guess from; more only costs time.
constexpr std::size_t kSampleLimit = 64 * 1024;

// The candidates, most likely first. Names without the UTF-8 mark are by the format's
// convention in the OEM code page of the computer that made them: DOS's pages for
// alphabetic scripts, the double-byte pages for East Asian ones. Some tools wrote the
// ANSI page instead, so it is taken when it reads clearly better.
constexpr const char* kOemPages[] = {"CP437", "CP850", "CP852", "CP866", "CP737",
                                     "Shift-JIS", "GB18030", "EUC-KR", "Big5"};
constexpr const char* kAnsiPages[] = {"Windows-1252", "Windows-1250", "Windows-1251", "Windows-1253",
                                      "ISO-8859-1", "ISO-8859-2", "ISO-8859-5"};
// How much less odd an ANSI page must read than the best OEM page.
constexpr std::size_t kClearlyBetter = 2;

} // namespace

const std::vector<CodePage>& commonCodePages()
{
    // Shift-JIS, Big5 and EUC-KR as Windows wrote them (CP932, CP950, CP949: supersets
    // in which 0x5C is "\"), GB18030 as the superset of GBK and GB2312.
    static const std::vector<CodePage> pages = {
        {"CP437", "CP437"},
        {"CP850", "CP850"},
        {"CP852", "CP852"},
        {"CP866", "CP866"},
        {"CP737", "CP737"},
        {"Windows-1250", "CP1250"},
        {"Windows-1251", "CP1251"},
        {"Windows-1252", "CP1252"},
        {"Windows-1253", "CP1253"},
        {"ISO-8859-1", "ISO-8859-1"},
        {"ISO-8859-2", "ISO-8859-2"},
        {"ISO-8859-5", "ISO-8859-5"},
        {"Shift-JIS", "CP932"},
        {"GB18030", "GB18030"},
        {"Big5", "CP950"},
        {"EUC-KR", "CP949"},
    };
    return pages;
}

std::string canonicalEncoding(std::string_view encoding)
{
    if (const CodePage* page = offered(encoding))
        return page->name;
    if (encoding.empty())
        return {};
    const std::string asked(encoding);
    const iconv_t cd = ::iconv_open("UTF-8", asked.c_str());
    if (cd == kNoConverter)
        return {};
    ::iconv_close(cd);
    return asked;
}

NameDecoder::NameDecoder(std::string_view encoding)
    : m_encoding(canonicalEncoding(encoding)), m_cd(kNoConverter)
{
    if (m_encoding.empty())
        m_encoding = kFallbackEncoding;
    const CodePage* page = offered(m_encoding);
    m_cd = ::iconv_open("UTF-8", page ? page->charset : m_encoding.c_str());
}

NameDecoder::~NameDecoder()
{
    if (m_cd != kNoConverter)
        ::iconv_close(static_cast<iconv_t>(m_cd));
}

std::string NameDecoder::decode(std::string_view raw, bool* escaped)
{
    bool any = false;
    std::string out = convert(raw, false, any);
    // A name with an escape has its "#" escaped too ("#23"): no escape then reads like
    // a "#" and two digits of the name itself.
    if (any)
        out = convert(raw, true, any);
    if (escaped)
        *escaped = any;
    return out;
}

std::string NameDecoder::convert(std::string_view raw, bool escapeHash, bool& escaped)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    const auto escape = [&](unsigned char byte) {
        out += '#';
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
        escaped = true;
    };
    const auto append = [&](const char* text, std::size_t size) {
        if (!escapeHash) {
            out.append(text, size);
            return;
        }
        for (std::size_t i = 0; i < size; ++i)
            text[i] == '#' ? escape('#') : void(out += text[i]);
    };
    if (m_cd == kNoConverter) {   // no converter at all: ASCII stands, the rest is escaped
        for (unsigned char c : raw)
            c < 0x80 ? append(reinterpret_cast<const char*>(&c), 1) : escape(c);
        return out;
    }
    const auto cd = static_cast<iconv_t>(m_cd);
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(raw.data());   // iconv's signature; it only reads
    std::size_t inLeft = raw.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t done = ::iconv(cd, &in, &inLeft, &to, &toLeft);
        append(buffer, static_cast<std::size_t>(to - buffer));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ (a byte the code page does not define) or EINVAL (a sequence cut at the
        // end): that byte is escaped and conversion goes on after it.
        escape(static_cast<unsigned char>(*in));
        ++in;
        --inLeft;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // A stateful code page may owe a shift back to its initial state.
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    ::iconv(cd, nullptr, nullptr, &to, &toLeft);
    append(buffer, static_cast<std::size_t>(to - buffer));
    return out;
}

void EncodingGuess::add(std::string_view rawName)
{
    ++m_names;
    if (m_sample.size() + rawName.size() + 1 > kSampleLimit)
        return;
    for (unsigned char c : rawName)
        m_highBytes += c >= 0x80;
    m_sample.append(rawName);
    m_sample += '\n';
}

std::string EncodingGuess::result() const
{
    if (m_highBytes == 0)
        return kFallbackEncoding;
    struct Reading {
        const char* page = nullptr;
        std::size_t oddness = 0;
    };
    // The least odd reading of each group (the first on a tie), and the tied ones.
    const auto best = [&](const auto& pages, std::vector<const char*>& tied) {
        Reading found;
        for (const char* name : pages) {
            const CodePage* page = offered(name);
            bool escaped = false;
            const std::string text = NameDecoder(name).decode(m_sample, &escaped);
            if (escaped)
                continue;   // bytes the page does not define: not this page
            const std::size_t oddness = oddnessOf(m_sample, text, page->charset);
            if (found.page && oddness == found.oddness)
                tied.push_back(name);
            if (!found.page || oddness < found.oddness) {
                found = {name, oddness};
                tied.assign(1, name);
            }
        }
        return found;
    };
    std::vector<const char*> tied;
    Reading guess = best(kOemPages, tied);   // CP437 reads every byte: never empty
    std::vector<const char*> ansiTied;
    const Reading ansi = best(kAnsiPages, ansiTied);
    if (ansi.page && ansi.oddness + kClearlyBetter <= guess.oddness) {
        guess = ansi;
        tied = std::move(ansiTied);
    }
    // Double-byte pages that read equally well (Chinese bytes read as Korean, say):
    // uchardet, which knows their frequent characters, may tell them apart. Among 8-bit
    // pages it knows little of the OEM ones: the order above decides.
    const auto doubleByte = [](const char* name) {
        const std::string_view page = name;
        return page == "Shift-JIS" || page == "GB18030" || page == "EUC-KR" || page == "Big5";
    };
    if (tied.size() > 1 && doubleByte(guess.page))
        if (const CodePage* page = offered(uchardetGuess(m_sample)))
            for (const char* name : tied)
                if (page == offered(name) && doubleByte(name))
                    return name;
    return guess.page;
}

} // namespace quorvane::engine::names
