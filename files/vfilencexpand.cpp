// The interpreter of the order template language.
#include "files/vfilenc.h"

#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "files/vgeneratorformat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr qsizetype MaxTagText = 255;

// The enumerators count from 0 in the same order as BuiltInTags, so the number a tag carries after
// compileOrders picks its case here; for example "<X1Abs>" becomes "<2>", which is TagX1Abs.
enum BuiltInTag {
    TagNewLine,
    TagNumber,
    TagX1Abs,
    TagY1Abs,
    TagX2Abs,
    TagY2Abs,
    TagX1Rel,
    TagY1Rel,
    TagX2Rel,
    TagY2Rel,
    TagIAbs,
    TagJAbs,
    TagIRel,
    TagJRel,
    TagA1,
    TagA2,
    TagA,
};

// These characters end a tag's name or argument, both when expand parses a tag and when isIfTag
// decides whether "<if" is a whole name.
bool isTagStop(char c)
{
    return c == '>' || c == ':' || c == ',';
}

// A run of decimal digits (the empty text counting as 0) that fits an int; -1 otherwise.
int tagNumber(const QByteArray &text)
{
    // The value is kept in 64 bits so the check below catches an overflow before it wraps; for
    // example "2147483648" goes one past the int maximum and gives -1.
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max())
            return -1;
    }
    return int(value);
}

// Only a non-empty run of spaces counts, so "<  >" writes its two spaces without the brackets.
bool isBlanks(const QByteArray &text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// Whether the tag at pos is an opening condition tag "<if" followed by ':', ',' or '>'.
bool isIfTag(const QByteArray &code, qsizetype pos)
{
    // The size test keeps at() in range, and the stop character keeps names such as "<iffy>" from
    // opening a condition.
    return code.mid(pos, 3) == "<if" && pos + 3 < code.size() && isTagStop(code.at(pos + 3));
}

// Position of the "</if>" that closes the condition whose block starts at pos, passing
// conditions nested inside it; the end of the code when there is none.
qsizetype matchingEndIf(const QByteArray &code, qsizetype pos)
{
    // depth counts the conditions opened after pos; for example, in "x<if:b>y</if>z</if>" the
    // first "</if>" closes the inner one and the second is returned.
    int depth = 0;
    for (qsizetype i = code.indexOf('<', pos); i >= 0; i = code.indexOf('<', i + 1)) {
        if (isIfTag(code, i)) {
            ++depth;
        } else if (code.mid(i, 5) == "</if>") {
            if (depth == 0)
                return i;
            --depth;
        }
    }
    // Without a closing tag, the rest of the code is skipped.
    return code.size();
}

} // namespace

void VFileNc::fail(int languageText, const QString &detail)
{
    // Only the first failure is kept; later calls return here, so the message names the earliest
    // fault, and expand's loop stops once an error is set.
    if (m_error != 0)
        return;
    m_error = languageText;
    m_errorString = VIni::instance()->getText(languageText);
    if (!detail.isEmpty())
        m_errorString += QStringLiteral(": ") + detail;
}

QString VFileNc::currentOrderName() const
{
    // m_currentOrder is -1 while expandOrder expands a template that is not in the table.
    if (m_currentOrder < 0 || m_currentOrder >= orders.size())
        return QStringLiteral("the template");
    return QString::fromLatin1(orders.at(m_currentOrder).name);
}

void VFileNc::checkWordValue(const QByteArray &out, const QByteArray &value,
                             const QByteArray &source)
{
    // Nothing is checked when no output comes before the value or when the value holds something
    // other than blanks; only a letter right before an empty value counts.
    if (out.isEmpty() || !value.trimmed().isEmpty())
        return;
    const char letter = out.back();
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
        return;
    // For example, with out ending in "G1 X" and an empty $a, the message ends "X$a in OrderLine".
    fail(TextWordWithoutValue,
         QStringLiteral("%1%2 in %3")
             .arg(QString(QLatin1Char(letter)), QString::fromLatin1(source), currentOrderName()));
}

void VFileNc::startExpansion()
{
    // The step count is shared by all nested expand calls, so MaxExpansionSteps limits one
    // top-level write, not each order.
    m_steps = 0;
}

void VFileNc::setUpMachine()
{
    // Without a document, the machine keeps its previous format and limits.
    if (!graphic)
        return;
    m_machine.setFormat(double(graphic->getFactor()), graphic->getDecimals(), programUnit());
    m_tolerance = graphic->getTolerance();
    m_maxArcAngle = graphic->getMaxArcAngle();
    m_maxArcLength = graphic->getMaxArcLength();
    m_numberStep = graphic->getNumberStep();
}

VNcWrittenMachine::Unit VFileNc::programUnit() const
{
    // A G20 or G21 word: the letter not after another letter, the number not followed by a
    // digit.
    const auto writes = [](const QByteArray &code, const char *word) {
        for (qsizetype i = code.indexOf(word); i >= 0; i = code.indexOf(word, i + 1)) {
            // For example, "XG21" is not counted because of the letter before it, and "G210" is
            // not counted because of the digit after it.
            const bool afterLetter = i > 0 && std::isalpha(static_cast<unsigned char>(code.at(i - 1)));
            const bool beforeDigit = i + 3 < code.size()
                && std::isdigit(static_cast<unsigned char>(code.at(i + 3)));
            if (!afterLetter && !beforeDigit)
                return true;
        }
        return false;
    };
    // A G21 in any order gives millimetres at once; G20 decides only when no order writes G21, and
    // with neither the unit is millimetres.
    bool inches = false;
    for (const orderStruct &order : orders) {
        const QByteArray code = order.code.toUpper();
        if (writes(code, "G21"))
            return VNcWrittenMachine::Millimetres;
        inches = inches || writes(code, "G20");
    }
    return inches ? VNcWrittenMachine::Inches : VNcWrittenMachine::Millimetres;
}

QByteArray VFileNc::expandOrder(const QByteArray &code, const VElement *element)
{
    if (!graphic)
        return QByteArray();
    // A bare template sees the document's format as it is now.
    setUpMachine();
    startExpansion();
    m_currentOrder = -1;
    return expand(code, element, 0);
}

QByteArray VFileNc::writeOrderAt(int index, const VElement *element, int depth)
{
    if (index < 0 || index >= orders.size())
        return QByteArray();
    // The caller's order is restored afterwards, so an error raised inside a nested order names
    // that order while the outer expansion continues under its own name.
    const int outer = m_currentOrder;
    m_currentOrder = index;
    // depth + 1 lets expand stop orders that call each other without end; the step count is not
    // reset here.
    QByteArray text = expand(orders.at(index).code, element, depth + 1);
    m_currentOrder = outer;
    return text;
}

void VFileNc::appendNumber(QByteArray &out, double value)
{
    // A false return from appendWritten is reported as a value that is not finite.
    if (!VNcWrittenMachine::appendWritten(out, value, m_machine.decimals()))
        fail(TextNotFinite, currentOrderName());
}

void VFileNc::appendCoordinate(QByteArray &out, double target, bool relative, double &position)
{
    if (std::isnan(target)) {
        fail(TextNotFinite, currentOrderName());
        return;
    }
    // A NaN position means no coordinate has been written yet, so the first relative word is the
    // target itself; for example, with position 10 and target 12.5 it writes 2.5.
    if (relative)
        appendNumber(out, target - (std::isnan(position) ? 0.0 : position));
    else
        appendNumber(out, target);
    // The position is updated for absolute words too, so that a later relative word measures from
    // the last written target.
    position = target;
}

void VFileNc::appendCentre(QByteArray &out, double centre, double start)
{
    // The written centre less the written start, so that rounding does not add up.
    const double target = m_machine.value(centre);
    const double from = m_machine.value(start);
    if (std::isnan(target) || std::isnan(from)) {
        fail(TextNotFinite, currentOrderName());
        return;
    }
    appendNumber(out, target - from);
}

void VFileNc::appendBuiltInTag(QByteArray &out, int tag, const VElement *e)
{
    if (tag == TagNewLine) {
        out += '\n';
        return;
    }
    if (tag == TagNumber) {
        // The current number is written first and then advanced; the sum is clamped in 64 bits, so
        // for example 2147483640 with step 10 stays at the int maximum instead of wrapping.
        out += QByteArray::number(lineNumber);
        const qint64 next = qint64(lineNumber) + m_numberStep;
        lineNumber = int(std::clamp<qint64>(next, std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max()));
        return;
    }
    // Coordinates and angles need an element; the closing orders of a program have none.
    if (!e) {
        // For example, "X<2>" in a closing order writes nothing for the tag and fails with
        // "X<X1Abs> in" and the order's name.
        checkWordValue(out, QByteArray(), '<' + QByteArray(BuiltInTags[tag]) + '>');
        return;
    }
    const double f = m_machine.factor();
    // Coordinates are written as the machine takes them: a relative one is the written target
    // less the written position, so that the steps add up to the targets exactly.
    switch (tag) {
    case TagX1Abs:
    case TagX1Rel:
        appendCoordinate(out, m_machine.value(e->x1), tag == TagX1Rel, m_machine.xRef());
        // lastX and lastY keep the element's drawing coordinates, not the written ones, for the
        // "poschanged" conditions.
        lastX = e->x1;
        break;
    case TagY1Abs:
    case TagY1Rel:
        appendCoordinate(out, m_machine.value(e->y1), tag == TagY1Rel, m_machine.yRef());
        lastY = e->y1;
        break;
    case TagX2Abs:
    case TagX2Rel:
        // A circle ends where it started, as written.
        appendCoordinate(out, std::isnan(m_machine.closeX()) ? m_machine.value(e->x2) : m_machine.closeX(),
                         tag == TagX2Rel, m_machine.xRef());
        lastX = e->x2;
        break;
    case TagY2Abs:
    case TagY2Rel:
        appendCoordinate(out, std::isnan(m_machine.closeY()) ? m_machine.value(e->y2) : m_machine.closeY(),
                         tag == TagY2Rel, m_machine.yRef());
        lastY = e->y2;
        break;
    case TagIAbs:
        // The absolute centre is the element's centre times the factor, without passing through
        // m_machine.value as the other coordinates do.
        appendNumber(out, f * e->cx);
        break;
    case TagJAbs:
        appendNumber(out, f * e->cy);
        break;
    case TagIRel:
        appendCentre(out, e->cx, e->x1);
        break;
    case TagJRel:
        appendCentre(out, e->cy, e->y1);
        break;
    case TagA1:
        // Angles are written as they are, without the factor.
        appendNumber(out, e->a1);
        break;
    case TagA2:
        appendNumber(out, e->a2);
        break;
    case TagA:
        appendNumber(out, e->getSignedAngleLength());
        break;
    default:
        break;
    }
}

QByteArray VFileNc::layerParameterValue(int position, const VElement *element) const
{
    // The result is empty for a missing element, for a position outside the parameters, or for a
    // layer outside the parameter rows.
    if (!element || position < 0 || position >= VDrawing::ParameterCount)
        return QByteArray();
    const int row = graphic->getLayerIndex(element->layer);
    if (row < 0 || row >= VDrawing::LayerParameterRows)
        return QByteArray();
    return graphic->getLayerParameter(row, position).toLatin1();
}

bool VFileNc::conditionSkips(const QByteArray &condition, const VElement *e) const
{
    // A true result means the block is skipped; a "poschanged" block is skipped when the element's
    // start or end is the same point as the last one written.
    if (condition == "poschanged1" || condition == "poschanged2") {
        // Without an element there is no position to move to.
        if (!e)
            return true;
        const bool start = condition == "poschanged1";
        return samePoint(start ? e->x1 : e->x2, start ? e->y1 : e->y2, lastX, lastY);
    }
    // Other conditions take the form "$a=value" or "$a!=value"; anything else, or a letter that is
    // not a document parameter, runs the block.
    if (!condition.contains('$') || !condition.contains('=') || condition.size() < 2)
        return false;
    const bool unequal = condition.contains('!');
    const qsizetype position = graphic->parameterString.indexOf(QLatin1Char(condition.at(1)));
    if (position < 0 || position >= VDrawing::ParameterCount)
        return false;
    // The value starts after "$a=" (3 characters) or "$a!=" (4); for example, "$b!=0" with
    // parameter b set to "0" is skipped.
    const QByteArray wanted = condition.mid(unequal ? 4 : 3);
    const bool equal = graphic->getParameter(int(position)).toLatin1() == wanted;
    return unequal ? equal : !equal;
}

QByteArray VFileNc::expand(const QByteArray &code, const VElement *element, int depth)
{
    QByteArray out;
    if (!graphic)
        return out;
    // Orders that call each other deeper than MaxExpansionDepth stop with an error instead of
    // recursing further.
    if (depth > MaxExpansionDepth) {
        fail(TextRunawayOrders, currentOrderName());
        return out;
    }
    const qsizetype n = code.size();
    qsizetype i = 0;
    while (i < n && !hasError()) {
        // Steps and output size are checked each pass, so runaway modal blocks and nested orders
        // end with an error and no output is appended after it.
        if (++m_steps > MaxExpansionSteps || out.size() > MaxExpansionOutput) {
            fail(TextRunawayOrders, currentOrderName());
            break;
        }
        const char c = code.at(i);
        // A run of spaces becomes one; for example, "G1   X" writes "G1 X".
        if (c == ' ') {
            out += ' ';
            while (i < n && code.at(i) == ' ')
                ++i;
            continue;
        }
        if (c == '$') {
            if (i + 1 < n) {
                const QChar letter = QLatin1Char(code.at(i + 1));
                const qsizetype p = graphic->parameterString.indexOf(letter);
                // Document parameters are tried before layer parameters, so a letter in both
                // strings takes the document's value.
                if (p >= 0 && p < VDrawing::ParameterCount) {
                    const QByteArray value = graphic->getParameter(int(p)).toLatin1();
                    checkWordValue(out, value, code.mid(i, 2));
                    out += value;
                    i += 2;
                    continue;
                }
                const qsizetype lp = graphic->layerParameterString.indexOf(letter);
                if (lp >= 0 && lp < VDrawing::ParameterCount) {
                    // A layer's parameter needs an element on a layer of the drawing; without
                    // one the program would hold the reference itself.
                    const int row = element ? graphic->getLayerIndex(element->layer) : -1;
                    if (row < 0 || row >= VDrawing::LayerParameterRows) {
                        fail(TextParameterWithoutValue,
                             QStringLiteral("%1 in %2").arg(QString::fromLatin1(code.mid(i, 2)),
                                                            currentOrderName()));
                        // The break stops this expansion, and the error stops any expansion that
                        // encloses it.
                        break;
                    }
                    const QByteArray value = layerParameterValue(int(lp), element);
                    checkWordValue(out, value, code.mid(i, 2));
                    out += value;
                    i += 2;
                    continue;
                }
            }
            // A '$' with no known letter after it, or at the end of the code, is copied as it is.
            out += '$';
            ++i;
            continue;
        }
        if (c != '<') {
            out += c;
            ++i;
            continue;
        }

        // A tag: name, then after one or more ':' or ',' an argument.
        qsizetype j = i + 1;
        while (j < n && j - (i + 1) < MaxTagText && !isTagStop(code.at(j)))
            ++j;
        const QByteArray name = code.mid(i + 1, j - (i + 1));
        QByteArray argument;
        // Only a non-empty name takes an argument; runs of ':' or ',' are passed, so "<mod::3>"
        // has the argument "3".
        if (!name.isEmpty() && j < n && (code.at(j) == ':' || code.at(j) == ',')) {
            while (j < n && (code.at(j) == ':' || code.at(j) == ','))
                ++j;
            const qsizetype start = j;
            while (j < n && j - start < MaxTagText && !isTagStop(code.at(j)))
                ++j;
            argument = code.mid(start, j - start);
        }
        // The tag always ends at the first '>' after it, wherever its name or argument stopped;
        // with no '>', the rest of the code is consumed.
        const qsizetype close = code.indexOf('>', i + 1);
        qsizetype next = close < 0 ? n : close + 1;

        // The numbers come from compileOrders: those below BuiltInTagCount are built-in tags, and
        // the others expand the numbered order. A number beyond the table or an unknown name
        // writes nothing, and an empty name counts as 0, a new line.
        const int number = tagNumber(name);
        if (number >= 0 && number < orders.size()) {
            if (number < BuiltInTagCount)
                appendBuiltInTag(out, number, element);
            else
                out += writeOrderAt(number, element, depth);
        } else if (isBlanks(name)) {
            out += name;
        } else if (name == "mod") {
            const int block = tagNumber(argument);
            if (block >= 0 && block < ModalBlockCount) {
                const QByteArray endTag = "</mod:" + QByteArray::number(block) + '>';
                const qsizetype end = code.indexOf(endTag, next);
                const qsizetype blockEnd = end < 0 ? n : end;
                // Looking for the end and copying the block cost in proportion to its length.
                m_steps += (blockEnd - next) / 16;
                const QByteArray text
                    = expand(code.mid(next, qMin(blockEnd - next, VGeneratorFormat::MaxOrderText)),
                             element, depth + 1);
                // A modal block is written only when its text differs from the last text kept for
                // it; for example, a second "<mod:0>G1</mod:0>" writes nothing until the text
                // changes or "<delmod:0>" clears it.
                if (text != modalText[block]) {
                    out += text;
                    modalText[block] = text;
                }
                // Expansion resumes after the end tag, or at the end of the code when there is
                // none.
                next = end < 0 ? n : end + endTag.size();
            }
        } else if (name == "delmod") {
            const int block = tagNumber(argument);
            // Clearing the block makes the next "<mod>" of that number write its text again.
            if (block >= 0 && block < ModalBlockCount)
                modalText[block].clear();
        } else if (name == "if") {
            // A failed condition skips to its own "</if>", passing nested conditions.
            if (conditionSkips(argument, element)) {
                // The skip lands on the "</if>" itself, which is then read as a tag named "/if"
                // and dropped; when the condition holds, its "</if>" is dropped the same way.
                const qsizetype end = matchingEndIf(code, next);
                m_steps += (end - next) / 16;
                next = end;
            }
        }
        i = next;
    }
    return out;
}
