/*
 * Converts projects, tracks, chains and devices to JSON values and back. Plain operations go
 * through visitFields, which names each key, field and range once; Writer stores the fields and
 * Reader fills them. Containers are handled apart, because their inner chains must be read before
 * they can be constructed, and this makes readDevice and readChain call each other with a growing
 * depth. Reading is lenient: unknown devices are left out, missing values take a default and
 * numbers outside their range are moved into it. Loading a whole effect first resets the running
 * tracks and then replaces them.
 */
#include "LightEffectJson.h"
#include "ColourOperations.h"
#include "ContainerOperations.h"
#include "CopyOperation.h"
#include "FilterOperations.h"
#include "OperationCatalogue.h"
#include "PatternOperation.h"
#include "RoutingOperations.h"
#include "TimedOperations.h"

#include <limits>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    //==========================================================================
    // Conversions of read values: missing reads as 0, numbers of the other kind convert (doubles
    // truncate toward zero, kept within int range), booleans count as 1 or 0; other kinds read 0.
    int toInt (const juce::var& v)
    {
        if (v.isInt() || v.isBool())
            return (int) v;
        if (v.isInt64() || v.isDouble())
        {
            const double d = v.isInt64() ? (double) (juce::int64) v : (double) v;
            // Limited while still a double, because converting a double outside the int range is
            // undefined. 3.9 gives 3, -3.9 gives -3 and 3e9 gives 2147483647.
            return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), std::trunc (d));
        }
        return 0;
    }

    double toDouble (const juce::var& v)
    {
        return (v.isInt() || v.isInt64() || v.isDouble() || v.isBool()) ? (double) v : 0.0;
    }

    bool toBool (const juce::var& v)
    {
        if (v.isBool())
            return (bool) v;
        // Compared as a double, so 0.5 counts as true although toInt would make it 0.
        return (v.isInt() || v.isInt64() || v.isDouble()) && toDouble (v) != 0.0;
    }

    // A value that is not an object has no properties and gives void too, so nested reads need no
    // check of their own.
    juce::var property (const juce::var& object, const char* key) { return object.getProperty (key, {}); }

    /** One place lists each operation's keys and fields, in written order; the writer and the
        reader walk it alike, so the two can never disagree. */
    struct FieldVisitor
    {
        virtual ~FieldVisitor() = default;
        virtual void integer (const char* key, int& field, int lo = std::numeric_limits<int>::min(), int hi = std::numeric_limits<int>::max()) = 0;
        virtual void number (const char* key, double& field, double lo = -1e308, double hi = 1e308) = 0;
        virtual void flag (const char* key, bool& field) = 0;
        virtual void colour (const char* key, Color& field) = 0;
        // The bounds apply to the free length only, not to mode or step.
        virtual void duration (const char* key, Duration& field, int minFree, int maxFree) = 0;
        virtual void offset (const char* key, CopyOffset& field) = 0;
        // Serves arrays of different fixed sizes through a pointer and a count; the count is what
        // keeps the reader inside the array.
        virtual void flags (const char* key, bool* field, size_t count) = 0;
        virtual void offsets (const char* key, std::vector<CopyOffset>& field) = 0;
        virtual void integers (const char* key, std::vector<int>& field, int lo, int hi) = 0;
        virtual void numbers (const char* key, std::vector<double>& field) = 0;
        virtual void colours (const char* key, std::vector<Color>& field) = 0;
        virtual void frames (const char* key, std::vector<Frame>& field) = 0;
    };

    constexpr int anyInt = std::numeric_limits<int>::min(), maxInt = std::numeric_limits<int>::max();

    // The editor's ranges, applied again to what a file holds: lengths, gates and counts outside
    // them (zero or negative intervals above all) would make timed operations re-arm without pause,
    // and out-of-range angles and layers break the arc and layer arithmetic.
    constexpr double minGate = 0.01, maxGate = 4.0, maxPinch = 2.0;
    constexpr int maxRepeats = 128, maxAngle = 150, maxLayer = 9999;

    /** False for the containers, which are built from what is read. */
    bool visitFields (Device& d, FieldVisitor& v)
    {
        const auto& t = d.typeId;
        if (auto* p = dynamic_cast<Paint*> (&d))             v.colour ("color", p->color);
        else if (auto* o = dynamic_cast<Tone*> (&d))
        {
            v.number ("hue", o->hue); v.number ("satHigh", o->satHigh); v.number ("satLow", o->satLow);
            v.number ("valHigh", o->valHigh); v.number ("valLow", o->valLow);
        }
        else if (auto* f = dynamic_cast<ColorFilter*> (&d))
        {
            v.number ("hue", f->hue); v.number ("saturation", f->saturation); v.number ("value", f->value);
            v.number ("hueT", f->hueT); v.number ("satT", f->satT); v.number ("valT", f->valT);
        }
        else if (auto* m = dynamic_cast<Move*> (&d))
        {
            v.offset ("offset", m->offset); v.integer ("grid", m->grid, 0, 1); v.flag ("wrap", m->wrap);
        }
        else if (auto* g = dynamic_cast<GridMapping*> (&d))
        {
            // The upper limit depends on the type id, as one class serves several operations: flip
            // accepts modes 0 to 3, the others 0 to 2.
            v.integer ("mode", g->mode, 0, t == "flip" ? 3 : 2); v.flag ("bypass", g->bypass);
        }
        else if (auto* k = dynamic_cast<KeyFilter*> (&d))     v.flags ("filter", k->filter.data(), k->filter.size());
        else if (auto* l = dynamic_cast<LayerFilter*> (&d))
        {
            // range may be any int because LayerFilter::process compares in 64 bits; a negative
            // one passes no signal.
            v.integer ("target", l->target, -maxLayer, maxLayer); v.integer ("range", l->range);
        }
        else if (auto* mf = dynamic_cast<MacroFilter*> (&d))
        {
            // Keeps macro within 1 to 4, the numbers for which MacroFilter::process looks up a
            // signal's macro; for others it would test entry 0 every time.
            v.integer ("macro", mf->macro, 1, 4); v.flags ("filter", mf->filter.data(), mf->filter.size());
        }
        else if (auto* la = dynamic_cast<Layer*> (&d))
        {
            v.integer ("target", la->target, -maxLayer, maxLayer); v.integer ("blending", la->blending, 0, 3); v.integer ("range", la->range);
        }
        else if (auto* s = dynamic_cast<Switch*> (&d))
        {
            // The same 1 to 100 that MacroFilter::process accepts as a macro value.
            v.integer ("target", s->target, 1, 4); v.integer ("value", s->value, 1, 100);
        }
        else if (auto* r = dynamic_cast<Refresh*> (&d))       v.flags ("macros", r->macros.data(), r->macros.size());
        else if (auto* out = dynamic_cast<Output*> (&d))      v.integer ("target", out->target);
        else if (auto* c = dynamic_cast<Clear*> (&d))         v.integer ("mode", c->mode, 0, 2);
        else if (auto* de = dynamic_cast<Delay*> (&d))
        {
            v.duration ("time", de->time, 1, 30000); v.number ("gate", de->gate, minGate, maxGate);
        }
        else if (auto* lo = dynamic_cast<Loop*> (&d))
        {
            v.duration ("rate", lo->rate, 1, 30000); v.number ("gate", lo->gate, minGate, maxGate); v.integer ("repeats", lo->repeats, 1, maxRepeats); v.flag ("hold", lo->hold);
        }
        else if (auto* h = dynamic_cast<Hold*> (&d))
        {
            v.duration ("time", h->time, 1, 30000); v.number ("gate", h->gate, minGate, maxGate); v.integer ("holdMode", h->holdMode, 0, 2); v.flag ("release", h->release);
        }
        else if (auto* cp = dynamic_cast<Copy*> (&d))
        {
            // The free time ends at 5000 here, while the other timed operations allow 30000.
            v.duration ("time", cp->time, 1, 5000); v.number ("gate", cp->gate, minGate, maxGate); v.number ("pinch", cp->pinch, -maxPinch, maxPinch);
            v.flag ("bilateral", cp->bilateral); v.flag ("reverse", cp->reverse); v.flag ("infinite", cp->infinite);
            v.integer ("copyMode", cp->copyMode, 0, 4); v.integer ("grid", cp->grid, 0, 1); v.flag ("wrap", cp->wrap);
            v.offsets ("offsets", cp->offsets); v.integers ("angles", cp->angles, -maxAngle, maxAngle);
        }
        else if (auto* pa = dynamic_cast<Pattern*> (&d))
        {
            v.integer ("repeats", pa->repeats, 1, maxRepeats); v.number ("gate", pa->gate, minGate, maxGate); v.number ("pinch", pa->pinch, -maxPinch, maxPinch);
            v.flag ("bilateral", pa->bilateral); v.integer ("mode", pa->mode, 0, 2); v.flag ("infinite", pa->infinite);
            v.integer ("rootKey", pa->rootKey, -1, 99); v.flag ("wrap", pa->wrap); v.frames ("frames", pa->frames);
        }
        else if (auto* fa = dynamic_cast<Fade*> (&d))
        {
            v.duration ("time", fa->time, 1, 30000); v.number ("gate", fa->gate, minGate, maxGate); v.integer ("playMode", fa->playMode, 0, 1);
            v.colours ("colors", fa->colors); v.numbers ("positions", fa->positions); v.integers ("types", fa->types, 0, 6);
        }
        else
        {
            return false;
        }
        return true;
    }

    //==========================================================================
    struct Writer : FieldVisitor
    {
        explicit Writer (juce::DynamicObject& o) : obj (o) {}

        // The writer ignores the ranges and stores the field as it is; a value outside them is
        // corrected only when it is read back.
        void integer (const char* key, int& f, int, int) override   { obj.setProperty (key, f); }
        void number (const char* key, double& f, double, double) override { obj.setProperty (key, f); }
        void flag (const char* key, bool& f) override               { obj.setProperty (key, f); }
        void colour (const char* key, Color& f) override            { obj.setProperty (key, colourToInt (f)); }
        void duration (const char* key, Duration& f, int, int) override { obj.setProperty (key, writeDuration (f)); }
        void offset (const char* key, CopyOffset& f) override       { obj.setProperty (key, writeCopyOffset (f)); }

        void flags (const char* key, bool* f, size_t n) override
        {
            juce::Array<juce::var> a;
            for (size_t i = 0; i < n; ++i)
                a.add (f[i]);
            obj.setProperty (key, a);
        }

        template <typename T, typename Fn>
        void list (const char* key, const std::vector<T>& f, Fn convert)
        {
            juce::Array<juce::var> a;
            for (const auto& e : f)
                a.add (convert (e));
            obj.setProperty (key, a);
        }

        void offsets (const char* key, std::vector<CopyOffset>& f) override        { list (key, f, writeCopyOffset); }
        void integers (const char* key, std::vector<int>& f, int, int) override    { list (key, f, [] (int i) { return juce::var (i); }); }
        void numbers (const char* key, std::vector<double>& f) override            { list (key, f, [] (double d) { return juce::var (d); }); }
        void colours (const char* key, std::vector<Color>& f) override             { list (key, f, [] (Color c) { return juce::var (colourToInt (c)); }); }

        void frames (const char* key, std::vector<Frame>& f) override
        {
            list (key, f, [] (const Frame& fr)
            {
                // The juce::var returned below takes over the reference-counted object, so nothing
                // deletes it by hand.
                auto* o = new juce::DynamicObject();
                o->setProperty ("time", writeDuration (fr.duration));
                juce::Array<juce::var> screen;
                for (const auto& c : fr.colors)
                    screen.add (colourToInt (c));
                o->setProperty ("screen", screen);
                return juce::var (o);
            });
        }

        juce::DynamicObject& obj;
    };

    // Keeps only a reference to the JSON value, which must therefore outlive the reader.
    struct Reader : FieldVisitor
    {
        explicit Reader (const juce::var& o) : obj (o) {}

        // A missing key reads as 0 and is then moved into the range, so the device's initial value
        // is not kept: without "repeats" a loop gets 1, and without "gate" it gets 0.01.
        void integer (const char* key, int& f, int lo, int hi) override { f = bounded (key, toInt (property (obj, key)), lo, hi); }
        void number (const char* key, double& f, double lo, double hi) override { f = bounded (key, toDouble (property (obj, key)), lo, hi); }
        void flag (const char* key, bool& f) override                   { f = toBool (property (obj, key)); }
        void colour (const char* key, Color& f) override                { f = colourFromInt (toInt (property (obj, key))); }
        void duration (const char* key, Duration& f, int minFree, int maxFree) override
        {
            f = readDuration (property (obj, key));
            // readDuration takes the free length unchecked, so the limit is applied here. A
            // missing duration has a free length of 0 and ends up with minFree.
            f.free = bounded (key, f.free, minFree, maxFree);
        }

        /** The value within lo..hi; a value moved into them is logged. */
        template <typename T>
        T bounded (const char* key, T value, T lo, T hi) const
        {
            // Both limits are inclusive. With 0.01 to 4.0 for a gate, 7.5 becomes 4.0 and is
            // logged, while 4.0 passes silently.
            const T kept = juce::jlimit (lo, hi, value);
            if (kept != value && key != nullptr)
                juce::Logger::writeToLog ("LightEffectJson::readDevice : " + property (obj, "type").toString() + " \"" + key + "\" "
                                          + juce::String (value) + " out of range, " + juce::String (kept) + " used");
            return kept;
        }
        void offset (const char* key, CopyOffset& f) override           { f = readCopyOffset (property (obj, key)); }

        void flags (const char* key, bool* f, size_t n) override
        {
            // Unlike the lists below, a missing array leaves the device's entries as they were. A
            // shorter one changes only the entries it has, and surplus elements are ignored.
            if (const auto* a = property (obj, key).getArray())
                for (int i = 0; i < a->size() && (size_t) i < n; ++i)
                    f[i] = toBool (a->getReference (i));
        }

        template <typename T, typename Fn>
        void list (const char* key, std::vector<T>& f, Fn convert)
        {
            // Cleared before the key is looked at, so a missing or wrong value leaves an empty
            // list and not the device's initial one.
            f.clear();
            if (const auto* a = property (obj, key).getArray())
                for (const auto& e : *a)
                    f.push_back (convert (e));
        }

        void offsets (const char* key, std::vector<CopyOffset>& f) override             { list (key, f, readCopyOffset); }
        void integers (const char* key, std::vector<int>& f, int lo, int hi) override   { list (key, f, [=] (const juce::var& e) { return bounded (key, toInt (e), lo, hi); }); }
        void numbers (const char* key, std::vector<double>& f) override                 { list (key, f, toDouble); }
        void colours (const char* key, std::vector<Color>& f) override                  { list (key, f, [] (const juce::var& e) { return colourFromInt (toInt (e)); }); }

        void frames (const char* key, std::vector<Frame>& f) override
        {
            list (key, f, [] (const juce::var& e)
            {
                Frame fr (readDuration (property (e, "time")));
                fr.duration.free = juce::jmax (1, fr.duration.free);   // a frame of no length would re-arm at once
                // Pads beyond the end of a short screen keep the colour a new frame gives them,
                // and elements past numPads are ignored.
                if (const auto* screen = property (e, "screen").getArray())
                    for (int i = 0; i < screen->size() && i < numPads; ++i)
                        fr.colors[(size_t) i] = colourFromInt (toInt (screen->getReference (i)));
                return fr;
            });
            // A pattern read from a file has at least one frame, even when the key is missing or
            // its array is empty.
            if (f.empty())
                f.emplace_back();
        }

        const juce::var& obj;
    };

    void fillChain (Chain& chain, const juce::var& v, int depth)
    {
        // Entries that readDevice turns down are skipped and the later ones close up. The depth
        // goes on unchanged, since a chain adds no nesting of its own; only a container raises it.
        // insert rewires each time, so the chain is wired whenever at least one device was added.
        if (const auto* a = v.getArray())
            for (const auto& e : *a)
                if (auto d = readDevice (e, depth))
                    chain.insert ((int) chain.devices.size(), std::move (d));
    }

    std::vector<std::unique_ptr<Chain>> readChains (const juce::var& v, int depth)
    {
        std::vector<std::unique_ptr<Chain>> chains;
        // An entry that is not an array still gives an empty chain, so the chains after it keep
        // their positions.
        if (const auto* a = v.getArray())
            for (const auto& e : *a)
                chains.push_back (readChain (e, depth));
        return chains;
    }

    juce::var writeChains (const std::vector<std::unique_ptr<Chain>>& chains)
    {
        juce::Array<juce::var> a;
        for (const auto& c : chains)
            a.add (writeChain (c.get()));
        return a;
    }
}

//==============================================================================
int colourToInt (Color c) noexcept   { return c.r * 65536 + c.g * 256 + c.b; }
// Keeps the low six bits of each byte, so components lie within 0 to 63. {63, 1, 2} is written as
// 63 * 65536 + 256 + 2 = 4129026 and reads back the same, but a byte of 64 wraps to 0 and is not
// limited to 63.
Color colourFromInt (int v) noexcept { return { (v >> 16) & 63, (v >> 8) & 63, v & 63 }; }

juce::var writeDuration (const Duration& d)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("mode", d.mode);
    o->setProperty ("step", d.step);
    o->setProperty ("free", d.free);
    return o;
}

Duration readDuration (const juce::var& v)
{
    // Only the step is put through a rule here. The free length can be any int, so a caller that
    // uses it for timing has to bound it, as Reader::duration and Reader::frames do.
    return Duration (toBool (property (v, "mode")), Duration::stepRule (toInt (property (v, "step"))), toInt (property (v, "free")));
}

juce::var writeCopyOffset (const CopyOffset& o)
{
    auto* obj = new juce::DynamicObject();
    obj->setProperty ("x", o.x);
    obj->setProperty ("y", o.y);
    obj->setProperty ("abs", o.abs);
    obj->setProperty ("ax", o.ax);
    obj->setProperty ("ay", o.ay);
    return obj;
}

CopyOffset readCopyOffset (const juce::var& v)
{
    return CopyOffset (toInt (property (v, "x")), toInt (property (v, "y")), toBool (property (v, "abs")),
                       toInt (property (v, "ax")), toInt (property (v, "ay")));
}

//==============================================================================
juce::var writeDevice (const Device& d)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("type", d.typeId);
    o->setProperty ("enabled", d.enabled);
    o->setProperty ("collapsed", d.collapsed);

    Writer w (*o);
    // A false result means the device has no listed fields, and the container branches below then
    // write its inner chains.
    if (! visitFields (const_cast<Device&> (d), w))   // the writer only reads the fields
    {
        if (auto* m = dynamic_cast<const Multi*> (&d))
        {
            o->setProperty ("mode", m->mode);
            o->setProperty ("preprocess", writeChain (m->preprocess.get()));
            o->setProperty ("chains", writeChains (m->chains));
        }
        else if (auto* g = dynamic_cast<const Group*> (&d))
        {
            o->setProperty ("chains", writeChains (g->chains));
        }
        else if (auto* c = dynamic_cast<const Choke*> (&d))
        {
            o->setProperty ("target", c->target);
            o->setProperty ("chain", writeChain (c->innerChain.get()));
        }
    }
    return o;
}

std::unique_ptr<Device> readDevice (const juce::var& v, int depth)
{
    if (! v.isObject())
        return nullptr;

    const auto type = property (v, "type");
    const juce::String id = type.isVoid() ? juce::String() : type.toString();
    const bool container = id == "group" || id == "multi" || id == "choke";
    // Ends the recursion for deeply nested files. Chains inside a container are read one level
    // deeper, so a container at depth maxNesting is dropped with all it holds, while plain
    // operations at that depth are still read.
    if (container && depth >= maxNesting)
        return nullptr;

    std::unique_ptr<Device> d;
    if (id == "group")
    {
        // Containers take their chains in the constructor, so the inner devices are complete
        // before the container exists.
        d = std::make_unique<Group> (readChains (property (v, "chains"), depth + 1));
    }
    else if (id == "multi")
    {
        // A missing "preprocess" gives an empty chain, not a null one, and the mode is limited to
        // 0 to 4 without a log entry.
        d = std::make_unique<Multi> (readChain (property (v, "preprocess"), depth + 1), readChains (property (v, "chains"), depth + 1),
                                     juce::jlimit (0, 4, toInt (property (v, "mode"))));
    }
    else if (id == "choke")
    {
        d = std::make_unique<Choke> (toInt (property (v, "target")), readChain (property (v, "chain"), depth + 1));
    }
    else
    {
        // Files hold type ids but createDevice wants the display name, so the catalogue
        // translates. An id it does not list leaves d null and the entry is left out.
        for (const auto& kind : operationKinds())
            if (id == kind.typeId)
                d = createDevice (kind.displayName);
        if (d == nullptr)
            return nullptr;
        Reader r (v);
        // The result can be ignored: a device without listed fields simply stays as it was
        // created.
        visitFields (*d, r);
    }

    // A missing flag means enabled, whereas a missing "collapsed" reads as false.
    const auto enabled = property (v, "enabled");
    d->enabled = enabled.isVoid() ? true : toBool (enabled);
    d->collapsed = toBool (property (v, "collapsed"));
    return d;
}

juce::var writeChain (const Chain* c)
{
    // A null chain is written as an empty array, the same as a chain without devices.
    juce::Array<juce::var> a;
    if (c != nullptr)
        for (const auto& d : c->devices)
            a.add (writeDevice (*d));
    return a;
}

std::unique_ptr<Chain> readChain (const juce::var& v, int depth)
{
    // Never returns null: a value that is not an array gives an empty chain.
    auto chain = std::make_unique<Chain>();
    fillChain (*chain, v, depth);
    return chain;
}

juce::var writeTrack (const Track& t)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("name", t.name);
    o->setProperty ("enabled", t.enabled);
    o->setProperty ("chain", writeChain (t.chain.get()));
    return o;
}

void readTrack (const juce::var& v, Track* t)
{
    // A value that is not an object leaves the track as it was, so a damaged entry still counts as
    // a track in loadLightEffect.
    if (t == nullptr || ! v.isObject())
        return;
    const auto name = property (v, "name");
    // Without a name the track keeps the one it was created with.
    if (! name.isVoid())
        t->name = name.toString();
    const auto enabled = property (v, "enabled");
    t->enabled = enabled.isVoid() ? true : toBool (enabled);
    // Cleared directly, which leaves the chain's entry pointing at a destroyed device until the
    // next rewire; no list may arrive in between.
    t->chain->devices.clear();
    fillChain (*t->chain, property (v, "chain"), 0);
    // Needed when nothing was read: fillChain rewires only through insert, so an empty chain would
    // otherwise keep its old entry.
    t->chain->rewire();
}

juce::var writeLightEffect (const Project& p)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("bpm", p.params.bpm);
    juce::Array<juce::var> macros;
    for (int m : p.params.macros)
        macros.add (m);
    o->setProperty ("macros", macros);
    juce::Array<juce::var> tracks;
    for (const auto& t : p.tracks)
        tracks.add (writeTrack (*t));
    o->setProperty ("tracks", tracks);
    return o;
}

void loadLightEffect (Project& p, const juce::var& document)
{
    // The reset goes out while the chains still exist, so it runs through the devices to the
    // chain's output before they are destroyed. A disabled chain passes it on as well.
    for (auto& t : p.tracks)
        t->chain->receive (SignalList::makeReset());
    p.tracks.clear();

    const auto bpm = property (document, "bpm");
    // A missing tempo becomes 120, but one that is present and unusable becomes 20, since text
    // reads as 0 and is then limited.
    p.params.bpm = bpm.isVoid() ? 120 : juce::jlimit (20, 999, toInt (bpm));

    if (const auto* macros = property (document, "macros").getArray())
        for (int i = 0; i < macros->size() && i < 4; ++i)
        {
            const int value = toInt (macros->getReference (i));
            // A value outside 1 to 100 is skipped, not limited, and the project keeps its current
            // macro: [5, 0, 101] changes only the first one. The same holds for entries missing
            // from a short array.
            if (value >= 1 && value <= 100)
                p.params.macros[(size_t) i] = value;
        }

    if (const auto* tracks = property (document, "tracks").getArray())
        for (const auto& e : *tracks)
            readTrack (e, p.addTrack ("Track"));

    // A project has at least one track after loading, even from a document without any.
    if (p.tracks.empty())
        p.addTrack ("New Track");
}

} // namespace Brisel
} // namespace Lumenstation
