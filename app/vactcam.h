#ifndef VACTCAM_H
#define VACTCAM_H

#include "app/vaction.h"

#include <QString>

class VFileNc;
class VGraphic;

// The CAM commands of a document. Auto CAM (behaviour 501) runs the whole cycle inside its
// begin event: the CAM dialog, the NC file name, the copy of the drawing into the output
// document, sorting and writing through the machine generator, the read-back of the
// written program into the output and comparison mode with both views at one scale.
class VActCam : public VAction
{
public:
    static constexpr int BehaviorAuto = 501;
    static constexpr int BehaviorManual = 502;
    // Language texts of the failures, shown for MessageTime ms.
    static constexpr int TextReadFailed = 41;
    static constexpr int TextWriteFailed = 42;
    static constexpr int TextSortFailed = 43;
    // "NC program written to", followed by the path.
    static constexpr int TextWritten = 460;
    // Followed by the names of the hidden layers whose elements the run left out.
    static constexpr int TextHiddenLayers = 535;
    // The generator's extension is no plain file extension; followed by it.
    static constexpr int TextBadExtension = 503;
    static constexpr int MessageTime = 2000;

    // graphic: the document the command works on; without one it works on the shell's
    // current document.
    explicit VActCam(VGraphic *graphic = nullptr);
    virtual ~VActCam();

    // behavior: number of the running command; code: a VEventCode. 501 runs camAuto, 502
    // camManual; other numbers do nothing.
    void serveEvent(int behavior, int code) override;
    // The automatic CAM run on the begin code; every other code is ignored.
    void camAuto(int code);
    void camManual(int code);

    // Whether an NC file extension is 1 to 16 characters of letters, digits, '_' and '-'
    // (a generator's extension may come from a parameter the user typed).
    static bool isPlainExtension(const QString &extension);

    // The document the command works on now; may be null.
    VGraphic *document() const;
    // Whether the last run was given up by the user (the CAM dialog or the file name
    // cancelled) before anything was written: the command that ran before goes on.
    bool wasCancelled() const { return m_cancelled; }

    // The NC file name the user typed, made complete: a name without a point in its file
    // name gets "." and the extension.
    static QString completeFileName(const QString &name, const QString &extension);

protected:
    // The sorting step of the run (tests replace it to see a failed sort handled).
    virtual bool sortProgram(VFileNc &program);

private:
    // Asks for the NC file name until the user gives one or cancels (a null string).
    QString askFileName(VGraphic *drawing);
    // Copies the drawing into the output, writes the program and reads it back.
    void writeProgram(VGraphic *drawing, VGraphic *output, const QString &name);

    VGraphic *m_graphic;
    bool m_cancelled = false;
};

#endif // VACTCAM_H
