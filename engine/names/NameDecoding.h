#pragma once
// Names stored in a code page instead of UTF-8 (no UTF-8 flag, and not the UTF-8 a Unix
// tool stores without it): which code page an archive's names are likely in, and their
// conversion to UTF-8. The conversion is the C library's iconv. The guess reads all the
// code-page names of the archive in each candidate page and takes the one in which they read
// most like names (NameScore.h), OEM pages first as the format's convention has it; uchardet,
// loaded the first time it is needed (LazyLibrary.h), only settles a tie.
//
// A byte sequence the code page does not define is written "#" and two upper-case
// hexadecimal digits ("#81"), never dropped, and in such a name every "#" is written
// "#23": two names that need escapes never read alike, and the byte stays visible. (A
// name without escapes that reads like one, a stored "report#81.txt", can still meet an
// escaped one; Extract tells when two entries land on one file.)
// ("\x81", as the printable form of a byte elsewhere, cannot serve here: "\" separates
// folders in entry names.)

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::engine::names {

// The code pages offered by name: those DOS and Windows tools wrote names in.
struct CodePage {
    const char* name;      // as shown and as given: "Windows-1251", "Shift-JIS"
    const char* charset;   // as iconv knows it: "CP1251", "CP932"
};
const std::vector<CodePage>& commonCodePages();

// The code page of names when there is no telling: what DOS tools wrote.
inline constexpr const char* kFallbackEncoding = "CP437";

// `encoding` as the engine names it: the offered name when `encoding` is one of them (its
// name, its charset or another usual name for it, case ignored), else `encoding` itself
// when iconv knows it, else "".
std::string canonicalEncoding(std::string_view encoding);

// Converts a code page's bytes to UTF-8. Not thread-safe: one per thread.
class NameDecoder {
public:
    // `encoding` as canonicalEncoding takes it; CP437 when iconv does not know it.
    explicit NameDecoder(std::string_view encoding);
    ~NameDecoder();
    NameDecoder(const NameDecoder&) = delete;
    NameDecoder& operator=(const NameDecoder&) = delete;

    // `raw` in UTF-8, bytes that cannot be converted escaped ("#81"). `escaped`, when
    // given, is set to whether any was.
    std::string decode(std::string_view raw, bool* escaped = nullptr);
    // The canonical name of the code page this decoder converts from.
    const std::string& encoding() const { return m_encoding; }

private:
    std::string convert(std::string_view raw, bool escapeHash, bool& escaped);
    std::string m_encoding;
    void* m_cd;   // iconv_t
};

// Guesses the code page of an archive's code-page names from their bytes, added one name
// at a time. In doubt it says CP437: with no byte over 0x7F, or when no page reads better.
// An OEM page (CP437, CP850, CP852, CP866, CP737, Shift-JIS, GB18030, EUC-KR, Big5) is taken
// when it reads best; an ANSI page (Windows-125x, ISO-8859-x) only when it reads clearly
// better than all of them. The guess never reads worse than CP437 by that measure.
class EncodingGuess {
public:
    void add(std::string_view rawName);
    bool empty() const { return m_names == 0; }
    // A name of commonCodePages().
    std::string result() const;

private:
    std::string m_sample;         // the names, one per line, up to a limit
    std::size_t m_names = 0;
    std::size_t m_highBytes = 0;  // bytes over 0x7F in the sample
};

} // namespace quorvane::engine::names
