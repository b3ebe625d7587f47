#ifndef VACTEDIT_H
#define VACTEDIT_H

#include "app/vaction.h"

// The edit commands of one document: carries the running command one step further
// for each event the document routes to it.
class VActEdit : public VAction
{
public:
    VActEdit();
    virtual ~VActEdit();

    // behavior: number of the running command; code: a VEventCode.
    void serveEvent(int behavior, int code) override;
};

#endif // VACTEDIT_H
