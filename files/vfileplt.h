#ifndef VFILEPLT_H
#define VFILEPLT_H

#include "files/vfilebase.h"

class VDrawing;

// A plotter file (HP-GL style commands) read into a document. Pen moves (PU, PD, PA, PR)
// become lines, arc commands (AA, AR) arcs or circles, and each selected pen (SP) a layer
// named after its number. Commands need no separator between them: a mnemonic is two letters
// of either case. Every other command is passed over (a label's text to its terminator, a
// quoted string to its closing quote); those that draw or scale the plot are named by
// passedOver(), and so is every command whose list ended at a value beyond MaxValue, whose
// quoted string is never closed or whose label never ends. Escape sequences around HP-GL/2
// are skipped, and so are the lines of the printer job language and the printer commands
// between ESC%#A and ESC%#B or of a job that enters another printer language.
class VFilePlt : public VFileBase
{
public:
    // Numbers beyond this size are not plausible plotter data and end a command's list; the
    // limit keeps every computed point finite in the elements' floats.
    static constexpr double MaxValue = 1e9;

    VFilePlt(const QString &fileName, VDrawing *graphic);
    ~VFilePlt() override;

    VDrawing *graphic() const { return m_graphic; }

    // Reads the file and parses it into the document; false when the file cannot be read or
    // is empty.
    bool load();
    // Parses the commands of the buffer into the document; false when there is no text.
    // Commands end at ';', ':' and line ends, except where the command's own data runs on
    // (a label to its terminator, a quoted string to its closing quote, an encoded polyline,
    // PE, to its ';'). A quote the file never closes ends at the next ';'.
    bool parse();
    // The commands of the last parse that draw or scale the plot and were not read, with how
    // often each came ("CI 4, SC 1"), and those whose list ended at a value beyond MaxValue
    // ("PD 1 (value out of range)"), whose quoted string was never closed or whose label never
    // ended; empty when there were none.
    QString passedOver() const { return m_passedOver; }

private:
    VDrawing *m_graphic;
    QString m_passedOver;
};

#endif // VFILEPLT_H
