#ifndef FILESCRIPT_H
#define FILESCRIPT_H

#include "modalscript.h"
#include "widgets/vlabel.h"
#include "widgets/vyesnodialog.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

// Files as another program leaves them, and the main window's file commands run through their
// dialog and questions as a user answers them.

// A square of four lines, 100 mm wide, with its corner at (at, at), and the entities of extra
// after it.
inline QByteArray squareDxf(double at, const QByteArray &extra = QByteArray())
{
    QByteArray out = "  0\nSECTION\n  2\nENTITIES\n";
    const double x[] = { at, at + 100, at + 100, at, at };
    const double y[] = { at, at, at + 100, at + 100, at };
    for (int i = 0; i < 4; ++i) {
        out += "  0\nLINE\n  8\n0\n 10\n" + QByteArray::number(x[i], 'f', 3) + "\n 20\n"
            + QByteArray::number(y[i], 'f', 3) + "\n 11\n" + QByteArray::number(x[i + 1], 'f', 3)
            + "\n 21\n" + QByteArray::number(y[i + 1], 'f', 3) + "\n";
    }
    return out + extra + "  0\nENDSEC\n  0\nEOF\n";
}

// A circle entity of radius 10 around (x, y).
inline QByteArray circleEntity(double x, double y)
{
    return "  0\nCIRCLE\n  8\n0\n 10\n" + QByteArray::number(x, 'f', 3) + "\n 20\n"
        + QByteArray::number(y, 'f', 3) + "\n 40\n10.000\n";
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the bytes into the file as it is (the same inode), as an editor that keeps the file.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// File times come from a clock that moves a few milliseconds at a time: a write by another
// program after this comes at a later time than the program's own last one.
inline void nextFileTick()
{
    QThread::msleep(30);
}

// Runs the command (File > Open, File > Save); its file dialog takes the path, and each
// question that comes after is read and answered with the next key (Qt::Key_Y: the yes button).
// The questions, in order; one more than the keys answer is read too, and answered with Escape.
inline QStringList runFileCommand(const std::function<void()> &command, const QString &path,
                                  const QList<Qt::Key> &keys)
{
    QStringList questions;
    std::vector<std::function<void(QWidget *)>> steps;
    steps.push_back([path](QWidget *top) {
        auto *dialog = qobject_cast<QFileDialog *>(top);
        ASSERT_TRUE(dialog);
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QList<Qt::Key> answers = keys;
    answers << Qt::Key_Escape;
    for (const Qt::Key key : answers) {
        steps.push_back([&questions, key](QWidget *top) {
            auto *dialog = qobject_cast<VYesNoDialog *>(top);
            ASSERT_TRUE(dialog);
            questions << dialog->textLabel()->text();
            if (key == Qt::Key_Y)
                dialog->accept();
            else
                QTest::keyClick(dialog, key);
        });
    }
    runWithModals(command, steps);
    return questions;
}

#endif // FILESCRIPT_H
