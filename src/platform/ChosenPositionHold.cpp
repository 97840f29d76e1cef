#include "FrameworkWithX.h"
#include "ChosenPositionHold.h"
#include "FrameworkEvents.h"
#include <optional>
#include <vector>

namespace Lumenstation
{

#if JUCE_LINUX || JUCE_BSD
namespace
{
    /** What the hold reads of one event of its window. */
    struct WindowEvent
    {
        int type = 0;
        unsigned long serial = 0;   // the last request of the program's that the server had carried out
        bool fromManager = false;   // sent by a client (the window manager), not by the server
        juce::Point<int> position;  // ConfigureNotify: root place when sent by the manager, else in the parent
        ::Window parent = 0;        // ReparentNotify (position: the place in the new parent)
        Atom property = 0;          // PropertyNotify
        bool propertyDeleted = false;
    };

    class Hold;

    std::vector<Hold*>& holds()
    {
        static std::vector<Hold*> all;
        return all;
    }

    void observe (const XEvent&);

    /** Follows the events of one window about to be shown; see holdChosenPosition. Events are
        only noted as they come in and taken in order once the framework has handled them. */
    class Hold : private juce::ComponentListener,
                 private juce::AsyncUpdater
    {
    public:
        Hold (juce::Component& w, juce::ComponentPeer& p, ::Display* d)
            : window (&w), peer (&p), constrainer (p.getConstrainer()), display (d),
              handle ((::Window) p.getNativeHandle())
        {
            // The place asked for: where the system window sits on the root window (the
            // framework put it there less the frame it knew of; a window hidden was left there
            // by the manager), which a manager takes for its frame's top-left corner.
            auto* symbols = juce::X11Symbols::getInstance();
            {
                juce::XWindowSystemUtilities::ScopedXLock xLock;
                root = symbols->xRootWindow (display, symbols->xDefaultScreen (display));
                ::Window rootReturn = 0, parent = 0, *children = nullptr;
                unsigned int numChildren = 0;
                if (symbols->xQueryTree (display, handle, &rootReturn, &parent, &children, &numChildren) != 0)
                {
                    inFrame = parent != root;
                    if (children != nullptr)
                        symbols->xFree (children);
                }
                startSerial = NextRequest (display);
            }
            const auto bounds = juce::XWindowSystem::getInstance()->getWindowBounds (handle, 0);
            wanted = bounds.getTopLeft();

            peer->setConstrainer (nullptr);
            window->addComponentListener (this);
            holds().push_back (this);
            addFrameworkEventObserver (&observe);
        }

        ~Hold() override
        {
            holds().erase (std::find (holds().begin(), holds().end(), this));
            if (auto* w = window.getComponent())
            {
                w->removeComponentListener (this);
                // Given back to the window's system window, unless something else has set one since,
                // and written at once: the window is placed.
                if (auto* p = w->getPeer(); p != nullptr && p->getConstrainer() == nullptr && constrainer != nullptr)
                {
                    p->setConstrainer (constrainer);
                    if (p == peer)
                        juce::XWindowSystem::getInstance()->updateConstraints (handle);
                }
            }
        }

        juce::Component* getWindow() const { return window.getComponent(); }

        void note (const XEvent& e)
        {
            if (e.xany.window != handle || e.xany.serial < startSerial)
                return;

            WindowEvent event { e.type, e.xany.serial, e.xany.send_event != 0 };
            switch (e.type)
            {
                case ConfigureNotify: event.position = { e.xconfigure.x, e.xconfigure.y }; break;
                case ReparentNotify:  event.parent = e.xreparent.parent;
                                      event.position = { e.xreparent.x, e.xreparent.y }; break;
                case PropertyNotify:  event.property = e.xproperty.atom;
                                      event.propertyDeleted = e.xproperty.state == PropertyDelete; break;
                case MapNotify:       break;
                default:              return;
            }
            events.push_back (event);
            triggerAsyncUpdate();
        }

    private:
        void handleAsyncUpdate() override
        {
            if (window == nullptr || window->getPeer() != peer || ! window->isVisible())
            {
                delete this;
                return;
            }

            auto taken = std::move (events);
            events.clear();
            for (const auto& event : taken)
                if (! take (event))
                {
                    delete this;
                    return;
                }

            if (toAsk.has_value())
            {
                ask (*toAsk);
                toAsk.reset();
            }
        }

        /** Takes one event in; false once the hold is over. */
        bool take (const WindowEvent& event)
        {
            switch (event.type)
            {
                case ReparentNotify:
                    inFrame = event.parent != root;
                    if (! inFrame)
                    {
                        // Taken out of a frame: out of an earlier one, it waits there for the next
                        // framing; out of the frame of this showing, the manager has let it go.
                        wanted = event.position;
                        return ! framed;
                    }
                    framed = true;
                    return true;

                case MapNotify:
                    // Shown without a manager that frames it, or framed with no placement told
                    // before it was shown: a manager tells one when it moves the window.
                    return framed && placed.has_value();

                case PropertyNotify:
                    if (frameExtentsAtom == None)
                        frameExtentsAtom = juce::XWindowSystemUtilities::Atoms::getIfExists (display, "_NET_FRAME_EXTENTS");
                    if (frameExtentsAtom != None && event.property == frameExtentsAtom)
                        frameExtents = event.propertyDeleted ? ComponentPeerBorder() : juce::XWindowSystem::getInstance()->getBorderSize (handle);
                    return true;

                case ConfigureNotify:
                    return takePlacement (event);

                default:
                    return true;
            }
        }

        bool takePlacement (const WindowEvent& event)
        {
            if (! framed)
            {
                // Not yet in a frame, the window sits on the root window: a move now is the place
                // asked for from then on, whoever asked.
                if (! event.fromManager && ! inFrame)
                    wanted = event.position;
                return true;
            }

            // Inside its frame the server tells the place in the frame; the manager tells the
            // place on the screen.
            if (! event.fromManager)
                return true;

            if (! placed.has_value())
            {
                // The manager's own placement: the frame goes where the program asked, if it can.
                // A manager may tell the frame's size just after the placement (openbox does).
                if (! frameExtents)
                    frameExtents = juce::XWindowSystem::getInstance()->getBorderSize (handle);
                if (! frameExtents)
                    return false;
                placed = event.position - juce::Point<int> (frameExtents->getLeft(), frameExtents->getTop());
                if (*placed == wanted || ! onScreen (wanted))
                    return false;
                toAsk = wanted;   // once the events that came with this one are taken in
                return true;
            }

            // Where the manager put it before the request went out: nothing moved it. After, the
            // manager refused the request (or has not read it yet, and will carry it out).
            const auto frame = event.position - juce::Point<int> (frameExtents->getLeft(), frameExtents->getTop());
            if (frame == *placed)
                return requestSerial == 0 || event.serial < requestSerial;

            // Where it was asked to go: done. Elsewhere, something else moved it (or the manager
            // put it there in answer): the latest place wins. Before the request went out, it
            // stays unasked; after, a move that crossed the request would be undone when the
            // manager carries the request out, so the place of the move is asked for again.
            // (The event's serial cannot tell which: a manager's event carries the serial of the
            // program's last request the server had when the manager sent it, whether or not
            // the manager had read that request.)
            if (requestSerial != 0 && frame != wanted)
                ask (frame);
            return false;
        }

        bool onScreen (juce::Point<int> physical) const
        {
            const auto& displays = juce::Desktop::getInstance().getDisplays();
            const auto point = displays.physicalToLogical (physical);
            const auto* d = displays.getDisplayForPoint (point);
            return d != nullptr && d->userArea.contains (point);
        }

        /** Asks for the window's frame at that place (the frame's top-left corner, as a move of
            a framed window asks). Asked through the framework, which puts the system window at
            the window's bounds less the frame it knows of, so that its bounds are the ones asked
            for and no later change of the window sends the old ones; where its bounds are there
            already (it took in a move that the manager is yet to undo), the system window is
            moved directly, as the framework would not ask again. */
        void ask (juce::Point<int> frameTopLeft)
        {
            const auto known = peer->getFrameSizeIfPresent();
            const auto place = juce::Desktop::getInstance().getDisplays().physicalToLogical (frameTopLeft)
                               + (known ? juce::Point<int> (known->getLeft(), known->getTop()) : juce::Point<int>());
            {
                juce::XWindowSystemUtilities::ScopedXLock xLock;
                requestSerial = NextRequest (display);
            }
            if (peer->getBounds().getTopLeft() != place)
            {
                window->setTopLeftPosition (place);
                return;
            }
            const auto size = juce::Desktop::getInstance().getDisplays().logicalToPhysical (peer->getBounds());
            juce::XWindowSystemUtilities::ScopedXLock xLock;
            juce::X11Symbols::getInstance()->xMoveResizeWindow (display, handle, frameTopLeft.x, frameTopLeft.y,
                                                                (unsigned int) size.getWidth(), (unsigned int) size.getHeight());
            juce::X11Symbols::getInstance()->xFlush (display);
        }

        void componentVisibilityChanged (juce::Component& c) override
        {
            if (! c.isVisible())
                triggerAsyncUpdate();   // hidden: ends there
        }

        void componentBeingDeleted (juce::Component&) override
        {
            window = nullptr;
            delete this;
        }

        using ComponentPeerBorder = juce::ComponentPeer::OptionalBorderSize;

        juce::Component::SafePointer<juce::Component> window;
        juce::ComponentPeer* peer;
        juce::ComponentBoundsConstrainer* constrainer;
        ::Display* display;
        ::Window handle, root = 0;
        unsigned long startSerial = 0, requestSerial = 0;
        Atom frameExtentsAtom = None;
        juce::Point<int> wanted;              // the frame's top-left corner, in the display's pixels
        bool inFrame = false, framed = false;   // in a frame now; put in one since it was shown
        ComponentPeerBorder frameExtents;
        std::optional<juce::Point<int>> placed, toAsk;   // the manager's placement; a request due
        std::vector<WindowEvent> events;
    };

    void observe (const XEvent& event)
    {
        for (auto* hold : holds())
            hold->note (event);
    }
}

void holdChosenPosition (juce::Component& window)
{
    auto* peer = window.getPeer();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (peer == nullptr || display == nullptr)
        return;

    // A window shown again ends the hold of its last showing.
    for (auto* hold : holds())
        if (hold->getWindow() == &window)
        {
            delete hold;
            break;
        }
    new Hold (window, *peer, display);
}

namespace
{
    std::vector<FramedPlaceWatch*>& watches()
    {
        static std::vector<FramedPlaceWatch*> all;
        return all;
    }
}

FramedPlaceWatch::FramedPlaceWatch (juce::Component& w) : window (&w)
{
    watches().push_back (this);
    addFrameworkEventObserver (&FramedPlaceWatch::observe);
}

FramedPlaceWatch::~FramedPlaceWatch()
{
    watches().erase (std::find (watches().begin(), watches().end(), this));
}

void FramedPlaceWatch::observe (const XEvent& event)
{
    // A manager's notice is a ConfigureNotify that a client sent, with the place on the screen.
    if (event.type != ConfigureNotify || event.xany.send_event == 0)
        return;
    for (auto* watch : watches())
        if (auto* peer = watch->window != nullptr ? watch->window->getPeer() : nullptr;
            peer != nullptr && ! watch->framedPlace.has_value() && event.xany.window == (::Window) peer->getNativeHandle())
            watch->framedPlace = juce::Desktop::getInstance().getDisplays().physicalToLogical (
                juce::Point<int> (event.xconfigure.x, event.xconfigure.y));
}
#else
void holdChosenPosition (juce::Component&) {}
FramedPlaceWatch::FramedPlaceWatch (juce::Component& w) : window (&w) {}
FramedPlaceWatch::~FramedPlaceWatch() = default;
void FramedPlaceWatch::observe (const union _XEvent&) {}
#endif

} // namespace Lumenstation
