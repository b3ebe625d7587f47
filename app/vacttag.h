#ifndef VACTTAG_H
#define VACTTAG_H

#include "app/vaction.h"

// The tagging commands of one document: carries the running command one step further
// for each event the document routes to it.
class VActTag : public VAction
{
public:
    VActTag();
    virtual ~VActTag();

    // behavior: number of the running command; code: a VEventCode.
    void serveEvent(int behavior, int code) override;
};

#endif // VACTTAG_H
