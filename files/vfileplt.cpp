#include "files/vfileplt.h"

#include "core/vdrawing.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "core/vshell.h"
#include "files/vdecimal.h"
#include "files/vpassedover.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
            m_p = m_end;
            return false;
        }
        m_p = after;
        value = v;
        return true;
    }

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

// Commands that draw or scale the plot but are not read: the open names each with how often
// it came. They count when they carry a parameter (without one they draw nothing, and "SC;"
// only switches scaling off); a fill (FP) counts always.
constexpr std::string_view DrawingCommands[]
    = { "AT", "BR", "BZ", "CI", "EA", "ER", "EW", "RA", "RR", "RT", "SC", "WG" };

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
    // its parameters end at the next letter or escape (or at a ';' or line end, split to
    // nulls).
    const char *command(const char *p, const char *end);

private:
    const char *escape(const char *p, const char *end);
    void passOver(char first, char second);
    void penCommand(char letter, NumberList &numbers);
    void arcCommand(char letter, NumberList &numbers);
    void selectPen(const char *p, const char *end);
    void lineTo(double x, double y);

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
    // Between ESC%#A and ESC%#B the file holds printer commands, no HP-GL.
    bool printerText = false;
};

const char *PltParser::command(const char *p, const char *end)
{
    while (p < end && (printerText || !isLetter(*p))) {
        if (*p == Escape)
            return escape(p, end);
        ++p;
    }
    if (p + 1 >= end || !isLetter(p[1]))
        return p < end ? p + 1 : end;
    const char first = upper(p[0]);
    const char second = upper(p[1]);
    p += 2;
    if (first == 'L' && second == 'B') {
        // A label's text holds letters and separators of its own: it runs to its terminator.
        const void *found = std::memchr(p, labelEnd, size_t(end - p));
        const char *stop = found ? static_cast<const char *>(found) : end;
        if (stop > p)
            passOver(first, second);
        return stop < end ? stop + 1 : end;
    }
    if (first == 'P' && second == 'E') {
        // Encoded coordinates, letters among them, up to the ';' that ends the command.
        const void *found = std::memchr(p, 0, size_t(end - p));
        const char *stop = found ? static_cast<const char *>(found) : end;
        if (stop > p)
            passOver(first, second);
        return stop;
    }
    if (first == 'D' && second == 'T') {
        // DT names the label terminator; without one (or at a separator) it is ETX again.
        labelEnd = p < end && *p != 0 && *p != ';' ? *p : EndOfText;
        return p < end && *p != 0 ? p + 1 : p;
    }
    if (first == 'C' && second == 'O') {
        // A comment: its quoted text, or without quotes the rest of the command.
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        const bool quoted = p < end && *p == '"';
        const void *stop
            = std::memchr(quoted ? p + 1 : p, quoted ? '"' : 0, size_t(end - (quoted ? p + 1 : p)));
        return stop ? static_cast<const char *>(stop) + 1 : end;
    }
    const char *params = p;
    while (p < end && *p != 0 && *p != Escape && !isLetter(*p))
        ++p;
    NumberList numbers(params, p);
    if (first == 'I' && second == 'N') {
        // As at the start: pen up, absolute pairs; the pen stays where it is.
        scale = InitScale;
        drawing = false;
        relative = false;
    } else if (first == 'S' && second == 'P') {
        selectPen(params, p);
    } else if (first == 'P' && (second == 'A' || second == 'D' || second == 'R' || second == 'U')) {
        penCommand(second, numbers);
    } else if (first == 'A' && (second == 'A' || second == 'R')) {
        arcCommand(second, numbers);
    } else if (first == 'F' && second == 'P') {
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
    return p;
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
            if (kind == '%' && (c == 'A' || c == 'B'))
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
        graphic->addLine(x1, y1, x2, y2, layer, Stamp);
    posX = x;
    posY = y;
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
    // A sweep of nothing draws nothing; one of a whole turn or more is a circle.
    if (withinTolerance(sweep, 0.0))
        return;
    const double radius = std::hypot(posX - cx, posY - cy);
    const double start = radToDeg(std::atan2(posY - cy, posX - cx));
    if (std::fabs(sweep) >= 360.0 - VTolerance) {
        if (drawing)
            graphic->addCircle(cx * scale, cy * scale, radius * scale, 0, 360, false, layer, Stamp);
        // After whole turns the pen stands where it started.
        sweep = std::fmod(sweep, 360.0);
        if (withinTolerance(std::fabs(sweep), 0.0) || withinTolerance(std::fabs(sweep), 360.0))
            return;
    } else if (drawing) {
        graphic->addArc(cx * scale, cy * scale, radius * scale, start, start + sweep, sweep < 0,
                        layer, Stamp);
    }
    const double end = degToRad(start + sweep);
    posX = cx + radius * std::cos(end);
    posY = cy + radius * std::sin(end);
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
    splitCommands();
    return parse();
}

void VFilePlt::splitCommands()
{
    if (!hasBuffer())
        return;
    // An encoded polyline (PE) runs to its ';': a ':' in it flags a pen number, and line ends
    // in it are no ends.
    char *text = data();
    bool encoded = false;
    for (qint64 i = 0; i < length(); ++i) {
        const char c = text[i];
        if (!encoded && upper(c) == 'P' && i + 1 < length() && upper(text[i + 1]) == 'E') {
            encoded = true;
            ++i;
        } else if (c == ';' || (!encoded && (c == ':' || c == '\n' || c == '\r'))) {
            encoded = false;
            text[i] = 0;
        }
    }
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
    m_graphic->startUndoStep();
    shell->delProgress();
    m_passedOver = passed.text();
    return true;
}
