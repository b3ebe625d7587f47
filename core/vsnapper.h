#ifndef VSNAPPER_H
#define VSNAPPER_H

class VElement;

// What a document asks of its snapper: the element it found last, a search for the element
// nearest to the mouse, and the end of snapping. The snapper itself lives above the core.
class VSnapper
{
public:
    virtual ~VSnapper();

    // The element found by the last search for an element; null when none.
    VElement *foundElement() const { return m_foundElement; }
    void setFoundElement(VElement *element) { m_foundElement = element; }

    // Finds the element of the type group (other than exclude) nearest to the mouse on the
    // current document, keeps it as the found element, highlights it when asked, and tells
    // whether there was one.
    virtual bool snapToElement(bool highlight, int typeGroup, VElement *exclude) = 0;
    // Ends snapping on the current document: snap mark, preview and highlight go.
    virtual void stop() = 0;
    // The element is going away (deleted, undone, freed): every pointer kept to it goes.
    virtual void forgetElement(const VElement *element);
    // The same for every element of the drawing.
    virtual void forgetAllElements();

private:
    VElement *m_foundElement = nullptr;
};

#endif // VSNAPPER_H
