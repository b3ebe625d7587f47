#include "files/vfileplt.h"

#include "core/varcends.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "core/vshell.h"
#include "files/vdecimal.h"
#include "files/vpassedover.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Progress is pushed for every command; the status panel redraws on every 1000th call.
constexpr int ProgressInterval = 1000;
constexpr int ReadingText = 292;
// Every element carries the step that the load closes: one undo takes the whole drawing away.
constexpr bool Stamp = true;
// Scale of the coordinates once an IN command was read.
constexpr double InitScale = 0.1;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

// Whether a number in the form the scanner reads starts at p (sign, point, digit): where the
// scanner refuses one, it is too large for a double.
bool startsNumber(const char *p, const char *end)
{
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    if (p < end && *p == '.')
        ++p;
    return p < end && isDigit(*p);
}

// The parameters of one command: decimal numbers separated by commas and blanks. The list
// ends at anything else, at a number beyond VFilePlt::MaxValue and at the end of the command;
// every read moves on, so a command is read in one pass whatever it holds.
class NumberList
{
public:
    NumberList(const char *begin, const char *end)
        : m_p(begin)
        , m_end(end)
    {
    }

    bool next(double &value)
    {
        while (m_p < m_end && isSeparator(*m_p))
            ++m_p;
        double v = 0;
        const char *after = VDecimal::scan(m_p, m_end, v);
        if (after == m_p || std::fabs(v) > VFilePlt::MaxValue) {
            m_beyondRange = m_beyondRange || after != m_p || startsNumber(m_p, m_end);
            m_p = m_end;
            return false;
        }
        m_p = after;
        value = v;
        return true;
    }

    // Whether the list ended at a number beyond VFilePlt::MaxValue: what follows it is lost.
    bool beyondRange() const { return m_beyondRange; }

    // Both numbers of the next x,y pair; a lone number at the end is no pair.
    bool nextPair(double &x, double &y)
    {
        double a = 0;
        double b = 0;
        if (!next(a) || !next(b))
            return false;
        x = a;
        y = b;
        return true;
    }

private:
    const char *m_p;
    const char *m_end;
    bool m_beyondRange = false;
};

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The end of a label's text when no DT command named another.
constexpr char EndOfText = 3;
constexpr char Escape = 27;

// Where a command ends: a ';', a ':' and line ends (a null too, being no data).
bool endsCommand(char c)
{
    return c == ';' || c == ':' || c == '\n' || c == '\r' || c == 0;
}

// The first command end from p on, or end.
const char *commandEnd(const char *p, const char *end)
{
    while (p < end && !endsCommand(*p))
        ++p;
    return p;
}

// Commands that draw or scale the plot but are not read: the open names each with how often
// it came. They count when they carry a parameter (without one they draw nothing, and "SC;"
// only switches scaling off, "UC;" draws no character); a fill (FP) and the ticks (XT, YT)
// count always.
constexpr std::string_view DrawingCommands[]
    = { "AT", "BR", "BZ", "CI", "EA", "ER", "EW", "RA", "RR", "RT", "SC", "UC", "WG" };

// Why a command whose list ended at a value beyond VFilePlt::MaxValue is named: the same
// words as the drawing reader's for its entities.
constexpr int OutOfRangeText = 580;
// Why a command is named whose quoted string the file never closes, and a label that no
// terminator ends.
constexpr int UnclosedQuoteText = 641;
constexpr int UnendedLabelText = 642;

// Where the quoted string at p (its opening quote) ends: past its closing quote. Its text
// holds letters, ';' and line ends of its own, and a quote written twice; an escape ends it,
// as it ends every command. A quote never closed would take the rest of the plot as text:
// that string ends at the next ';' (or escape), where the commands after it are read, and
// closed is false.
const char *quotedStringEnd(const char *p, const char *end, bool &closed)
{
    const char *q = p + 1;
    while (q < end && *q != Escape) {
        if (*q == '"') {
            if (q + 1 < end && q[1] == '"') {
                q += 2;
                continue;
            }
            closed = true;
            return q + 1;
        }
        ++q;
    }
    closed = false;
    const void *semicolon = std::memchr(p + 1, ';', size_t(q - p - 1));
    return semicolon ? static_cast<const char *>(semicolon) : q;
}

// A line of the printer job language ("@PJL SET PAPER=A4") starts with this; it is no
// command and runs to its line end.
constexpr std::string_view JobLine = "@PJL";

bool isDrawingCommand(char first, char second)
{
    const char mnemonic[] = { first, second };
    return std::find(std::begin(DrawingCommands), std::end(DrawingCommands),
                     std::string_view(mnemonic, 2))
        != std::end(DrawingCommands);
}

// Escape sequences of the printer language around HP-GL/2 (ESC%0B, ESC*c100X) and of the
// plotters' device control (ESC.I81;;17:): ESC, a character of this range, an optional group
// character, then values each closed by a parameter character; the last one is upper case.
bool isParameterised(char c)
{
    return c >= '!' && c <= '/';
}

bool isGroupOrParameter(char c)
{
    return c >= '`' && c <= '~';
}

bool isTerminator(char c)
{
    return c >= '@' && c <= '^';
}

// Whether the text at p starts with the word, letters in either case.
bool startsWith(const char *p, const char *end, std::string_view word)
{
    if (end - p < qint64(word.size()))
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (upper(p[i]) != word[i])
            return false;
    }
    return true;
}

// The language a job line "@PJL ENTER LANGUAGE = name" switches to, in capitals without
// blanks; empty for every other job line. Only the start of a line is looked at: a language's
// name is short.
std::string enteredLanguage(const char *p, const char *end)
{
    constexpr size_t LongestLine = 64;
    std::string words;
    for (; p < end && words.size() < LongestLine; ++p) {
        if (*p != ' ' && *p != '\t')
            words += upper(*p);
    }
    constexpr std::string_view Enter = "@PJLENTERLANGUAGE=";
    if (words.compare(0, Enter.size(), Enter) != 0)
        return std::string();
    return words.substr(Enter.size());
}

// Whether a language a job enters is this one: HPGL, HPGL2, HP-GL/2.
bool isPlotterLanguage(std::string name)
{
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '-' || c == '/'; }),
               name.end());
    return name == "HPGL" || name == "HPGL2";
}

// The state of one parse. Positions stay in file units; the scale applies when elements
// are made.
class PltParser
{
public:
    PltParser(VDrawing *target, int defaultLayer, VPassedOver &passed)
        : graphic(target)
        , layer(defaultLayer)
        , passedOver(passed)
    {
    }

    // Reads the command at p (its mnemonic and parameters) and returns where the next one
    // may start. Commands need no terminator: a mnemonic is two letters of either case, and
    // its parameters end at the next letter or escape, or at a ';', ':' or line end.
    const char *command(const char *p, const char *end);
    // Names what the end of the file leaves open (a polygon never edged).
    void finish();

private:
    const char *escape(const char *p, const char *end);
    const char *jobLine(const char *p, const char *end);
    const char *parameters(char first, char second, const char *p, const char *end);
    void passOver(char first, char second);
    void passOverOutOfRange(char first, char second);
    void passOverWhy(char first, char second, int text);
    const char *quotedString(char first, char second, const char *p, const char *end);
    void polygonMode(NumberList &numbers);
    void closePolygon();
    void penCommand(char letter, NumberList &numbers);
    void arcCommand(char letter, NumberList &numbers);
    void selectPen(const char *p, const char *end);
    void lineTo(double x, double y);
    // Notes the element just made (its index, -1 for none) for the polygon being described.
    void added(int element);

    VDrawing *graphic;
    int layer;
    double scale = 1.0;
    double posX = 0;
    double posY = 0;
    bool drawing = false;
    bool relative = false;
    int pen = 0;
    char labelEnd = EndOfText;
    VPassedOver &passedOver;
    // Between ESC%#A and ESC%#B, and after a job line entering another printer language,
    // the file holds printer commands, no HP-GL.
    bool printerText = false;
    // In polygon mode the pen moves only describe a polygon: a plotter draws its edges at
    // EP. Read as lines all the same, a polygon never edged is named.
    bool inPolygon = false;
    bool polygonUnedged = false;
};

const char *PltParser::command(const char *p, const char *end)
{
    while (p < end && (printerText || !isLetter(*p))) {
        if (*p == Escape)
            return escape(p, end);
        if (*p == '@' && startsWith(p, end, JobLine))
            return jobLine(p, end);
        ++p;
    }
    if (p + 1 >= end || !isLetter(p[1]))
        return p < end ? p + 1 : end;
    const char first = upper(p[0]);
    const char second = upper(p[1]);
    p += 2;
    if (first == 'L' && second == 'B') {
        // A label's text holds letters and separators of its own: it runs to its terminator.
        // Without one the rest of the plot is its text, as a plotter takes it: that is named.
        const void *found = std::memchr(p, labelEnd, size_t(end - p));
        const char *stop = found ? static_cast<const char *>(found) : end;
        if (!found && stop > p)
            passOverWhy(first, second, UnendedLabelText);
        else if (stop > p)
            passOver(first, second);
        return stop < end ? stop + 1 : end;
    }
    if (first == 'P' && second == 'E') {
        // Encoded coordinates, letters, ':' and line ends among them, up to the ';' that ends
        // the command; an escape is no part of them.
        const char *stop = p;
        while (stop < end && *stop != ';' && *stop != Escape)
            ++stop;
        if (stop > p)
            passOver(first, second);
        return stop;
    }
    if (first == 'D' && second == 'T') {
        // DT names the label terminator; without one (or at a separator) it is ETX again.
        labelEnd = p < end && !endsCommand(*p) ? *p : EndOfText;
        return p < end && !endsCommand(*p) ? p + 1 : p;
    }
    if (first == 'C' && second == 'O') {
        // A comment: its quoted text, or without quotes the rest of the command.
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        if (p < end && *p == '"')
            return quotedString(first, second, p, end);
        return commandEnd(p, end);
    }
    if (first == 'S' && second == 'M') {
        // Symbol mode: the character after SM is plotted at every point that follows; the
        // reader draws the pen moves only. A character of its own is no command.
        if (p < end && *p > ' ' && *p < 127 && *p != ';') {
            passOver(first, second);
            ++p;
        }
        return p;
    }
    return parameters(first, second, p, end);
}

// The numeric parameters of the command first, second up to the next command. A quoted
// string among them (the name of BP1,"NAME") is text, no commands.
const char *PltParser::parameters(char first, char second, const char *p, const char *end)
{
    const char *params = p;
    while (p < end && !endsCommand(*p) && *p != Escape && *p != '@' && !isLetter(*p))
        p = *p == '"' ? quotedString(first, second, p, end) : p + 1;
    NumberList numbers(params, p);
    if (first == 'I' && second == 'N') {
        // As at the start: pen up, absolute pairs; the pen stays where it is. The polygon
        // buffer is cleared.
        scale = InitScale;
        drawing = false;
        relative = false;
        closePolygon();
        inPolygon = false;
    } else if (first == 'S' && second == 'P') {
        selectPen(params, p);
    } else if (first == 'P' && (second == 'A' || second == 'D' || second == 'R' || second == 'U')) {
        penCommand(second, numbers);
    } else if (first == 'A' && (second == 'A' || second == 'R')) {
        arcCommand(second, numbers);
    } else if (first == 'P' && second == 'M') {
        polygonMode(numbers);
    } else if (first == 'E' && second == 'P') {
        polygonUnedged = false;
    } else if ((first == 'F' && second == 'P') || ((first == 'X' || first == 'Y') && second == 'T')) {
        passOver(first, second);
    } else if (first == 'R' && second == 'O') {
        // A turn of 0 degrees leaves the plot as it is.
        double angle = 0;
        if (numbers.next(angle) && !withinTolerance(std::fmod(angle, 360.0), 0.0))
            passOver(first, second);
    } else if (isDrawingCommand(first, second)) {
        double value = 0;
        if (numbers.next(value))
            passOver(first, second);
    }
    if (numbers.beyondRange())
        passOverOutOfRange(first, second);
    return p;
}

void PltParser::finish()
{
    closePolygon();
}

// PM0 (or PM alone) starts a polygon, PM1 closes a part of it and goes on, PM2 ends it.
void PltParser::polygonMode(NumberList &numbers)
{
    double mode = 0;
    numbers.next(mode);
    if (mode == 0) {
        closePolygon();
        inPolygon = true;
    } else if (mode == 2) {
        inPolygon = false;
    }
}

// A polygon that drew lines and that no EP edged is one a plotter does not draw as lines.
void PltParser::closePolygon()
{
    if (polygonUnedged)
        passOver('P', 'M');
    polygonUnedged = false;
}

void PltParser::passOverOutOfRange(char first, char second)
{
    passOverWhy(first, second, OutOfRangeText);
}

void PltParser::passOverWhy(char first, char second, int text)
{
    const char mnemonic[] = { first, second };
    passedOver.add(QString::fromLatin1(mnemonic, 2), 1, VIni::instance()->getText(text));
}

// Skips the quoted string at p of the command first, second; one never closed is named.
const char *PltParser::quotedString(char first, char second, const char *p, const char *end)
{
    bool closed = true;
    const char *after = quotedStringEnd(p, end, closed);
    if (!closed)
        passOverWhy(first, second, UnclosedQuoteText);
    return after;
}

// Skips a job line of the printer job language to its line end. A line entering a printer
// language other than HP-GL makes what follows printer commands.
const char *PltParser::jobLine(const char *p, const char *end)
{
    const char *stop = p;
    while (stop < end && *stop != '\n' && *stop != '\r' && *stop != Escape)
        ++stop;
    const std::string language = enteredLanguage(p, stop);
    if (!language.empty())
        printerText = !isPlotterLanguage(language);
    return stop;
}

void PltParser::passOver(char first, char second)
{
    const char mnemonic[] = { first, second };
    passedOver.add(QString::fromLatin1(mnemonic, 2));
}

// Skips the escape sequence at p and returns where reading goes on: right after it, so that
// HP-GL/2 behind ESC%0B starts with its first command. ESC%#A switches to printer commands
// and ESC%#B back; the data that follows a sequence ending in W (its byte count) is skipped.
const char *PltParser::escape(const char *p, const char *end)
{
    const char *q = p + 1;
    if (q >= end)
        return end;
    if (!isParameterised(*q))
        return q + 1; // ESC and one character
    const char kind = *q++;
    if (q < end && isGroupOrParameter(*q))
        ++q;
    for (;;) {
        const char *value = q;
        while (q < end && (isDigit(*q) || *q == '+' || *q == '-' || *q == '.'))
            ++q;
        if (q >= end)
            return end;
        const char c = *q;
        if (!isGroupOrParameter(c) && !isTerminator(c))
            return q;
        ++q;
        if (c == 'W' || c == 'w') {
            // A byte count, read as digits only: the data is no command.
            qint64 bytes = 0;
            for (const char *d = value; d < q - 1 && isDigit(*d) && bytes <= end - q; ++d)
                bytes = bytes * 10 + (*d - '0');
            q += std::min<qint64>(bytes, end - q);
        }
        if (isTerminator(c)) {
            // ESC%-12345X ends the printer language: job lines or HP-GL follow.
            if (kind == '%' && (c == 'A' || c == 'B' || c == 'X'))
                printerText = c == 'A';
            return q;
        }
    }
}

// SP: the pen number names the layer of the elements that follow. Without a readable
// number the pen stays.
void PltParser::selectPen(const char *p, const char *end)
{
    while (p < end && isSeparator(*p))
        ++p;
    const char *q = p;
    if (q < end && (*q == '-' || *q == '+'))
        ++q;
    while (q < end && isDigit(*q))
        ++q;
    int number = 0;
    if (VDecimal::toInt(std::string_view(p, size_t(q - p)), number))
        pen = number;
    layer = graphic->addLayer(QString::number(pen));
}

void PltParser::lineTo(double x, double y)
{
    const double x1 = posX * scale;
    const double y1 = posY * scale;
    const double x2 = x * scale;
    const double y2 = y * scale;
    // Compared as the element would store them: no line between points that are one.
    if (!samePoint(float(x1), float(y1), float(x2), float(y2)))
        added(graphic->addLine(x1, y1, x2, y2, layer, Stamp));
    posX = x;
    posY = y;
}

void PltParser::added(int element)
{
    if (element >= 0 && inPolygon)
        polygonUnedged = true;
}

// Each command takes a list of x,y pairs. PU and PD lift or lower the pen and move through
// their pairs; PA and PR move through theirs with the pen as PU and PD left it. PA makes
// the pairs of the commands that follow absolute, PR relative to the pen's position, until
// the other one comes.
void PltParser::penCommand(char letter, NumberList &numbers)
{
    if (letter == 'U')
        drawing = false;
    else if (letter == 'D')
        drawing = true;
    else
        relative = letter == 'R';
    double x = 0;
    double y = 0;
    while (numbers.nextPair(x, y)) {
        if (relative) {
            x += posX;
            y += posY;
        }
        if (drawing) {
            lineTo(x, y);
        } else {
            posX = x;
            posY = y;
        }
    }
}

// AA x,y,sweep about the point (x, y), AR dx,dy,sweep about the current position plus
// (dx, dy); a positive sweep runs counter-clockwise. The pen keeps its state: up, the arc
// only moves it to its end. Without all three numbers nothing happens.
void PltParser::arcCommand(char letter, NumberList &numbers)
{
    double a = 0;
    double b = 0;
    double sweep = 0;
    if (!(numbers.next(a) && numbers.next(b) && numbers.next(sweep)))
        return;
    const double cx = letter == 'R' ? posX + a : a;
    const double cy = letter == 'R' ? posY + b : b;
    if (withinTolerance(cx, posX) && withinTolerance(cy, posY))
        return;
    // A sweep of nothing draws nothing.
    if (sweep == 0.0)
        return;
    const double radius = std::hypot(posX - cx, posY - cy);
    const double start = radToDeg(std::atan2(posY - cy, posX - cx));
    // After whole turns the pen makes what is left of the sweep.
    const VPointD to = pointOnCircle(cx, cy, radius, start + std::fmod(sweep, 360.0));
    const bool wholeTurn = std::fabs(sweep) >= 360.0;
    if (!wholeTurn && withinTolerance(sweep, 0.0)) {
        // Too flat for an arc, whose angles would be one within the tolerance: the chord, as
        // the drawing writer keeps such an arc, and the pen at the arc's end. Far out the
        // chord is long: a sweep of 0.0005 degrees at 1e8 units spans 873 units.
        if (drawing) {
            lineTo(to.x, to.y);
        } else {
            posX = to.x;
            posY = to.y;
        }
        return;
    }
    // An arc whose ends meet (after any whole turns) is the whole circle, and the pen stays
    // where it started; the reader of drawing files decides the same way.
    const bool closes = arcClosesCircle(radius * scale, std::fmod(std::fabs(sweep), 360.0));
    if (drawing && (wholeTurn || closes))
        added(graphic->addCircle(cx * scale, cy * scale, radius * scale, 0, 360, false, layer,
                                 Stamp));
    else if (drawing)
        added(graphic->addArc(cx * scale, cy * scale, radius * scale, start, start + sweep,
                              sweep < 0, layer, Stamp));
    if (!closes) {
        posX = to.x;
        posY = to.y;
    }
}

} // namespace

VFilePlt::VFilePlt(const QString &fileName, VDrawing *graphic)
    : VFileBase(fileName)
    , m_graphic(graphic)
{
}

VFilePlt::~VFilePlt() = default;

bool VFilePlt::load()
{
    if (!loadFile(-1))
        return false;
    return parse();
}

bool VFilePlt::parse()
{
    m_passedOver.clear();
    if (!m_graphic)
        return false;
    m_graphic->clearLayers();
    const int defaultLayer = m_graphic->addLayer(QStringLiteral("default"));
    rewind();
    VShell *shell = VShell::instance();
    shell->iniProgress(int(length()), VIni::instance()->getText(ReadingText));
    if (!hasBuffer() || length() == 0) {
        shell->delProgress();
        return false;
    }
    VPassedOver passed;
    PltParser parser(m_graphic, defaultLayer, passed);
    const char *begin = data();
    const char *end = begin + length();
    for (const char *p = begin; p < end;) {
        shell->setProgress(int(p - begin), ProgressInterval);
        p = parser.command(p, end);
    }
    parser.finish();
    m_graphic->startUndoStep();
    shell->delProgress();
    m_passedOver = passed.text();
    return true;
}
