/*
 * Builds a form's components from a layout text and applies their settings, driven by tables that
 * map a class name to a creation function and a set of setters. The loader first creates the whole
 * tree, noting each component in a list, then walks that list twice: plain settings and events
 * first, references to other components second. Setters hold no state; they are handed the loader,
 * whose conversions turn a layout value into a typed one or throw. The loader tracks the current
 * line, object and setting as it goes, so that a failure deep inside a setter can still say where
 * it happened.
 */
#include "vcl/layout_loader.h"

#include "vcl/file_dialog.h"
#include "vcl/find_dialog.h"
#include "vcl/font_dialog.h"
#include "vcl/form.h"
#include "vcl/layout_reader.h"
#include "vcl/main_menu.h"
#include "vcl/menu_item.h"
#include "vcl/print_dialog.h"
#include "vcl/rich_edit.h"
#include "vcl/status_bar.h"

#include <QMetaProperty>
#include <QString>

#include <functional>
#include <map>

namespace {

class Loader;
using Setter = std::function<void(Loader &, TComponent &, const LayoutValue &)>;

// What the loader knows of one class. A class with an empty settings map still loads, but a
// setting on it other than an event fails as unknown.
struct ComponentClass {
    TComponent *(*create)(TComponent *owner);
    std::map<std::string, Setter, std::less<>> settings;
};

// Gives the table a plain function pointer for each class, since C++ cannot take the address of a
// constructor.
template <class T>
TComponent *create(TComponent *owner)
{
    return new T(owner);
}

// Serves a single load of a single form. It keeps references to the form and the source name and
// pointers into the layout tree, so all of these must outlive it.
class Loader {
public:
    Loader(TForm &form, const std::string &source) : form_(form), source_(source) { }

    void load(const LayoutObject &root);

    // Every error names the line and, once known, the component (its name
    // and class) and the setting it was found in.
    [[noreturn]] void fail(int line, const std::string &what) const
    {
        std::string where = source_ + ", line " + std::to_string(line);
        if (object_)
            where += ", " + object_->name + " (" + object_->class_name + ")";
        if (setting_)
            where += ", " + setting_->name;
        throw ELayoutError(QString::fromStdString(where + ": " + what).toStdU16String());
    }

    // For setters, which are not told a line: line_ is then the line of the setting being applied.
    [[noreturn]] void fail(const std::string &what) const { fail(line_, what); }

    int integer(const LayoutValue &value) const
    {
        if (value.kind != LayoutValue::Kind::Integer)
            fail(line_, "expected a number");
        // Checked before the cast, which could otherwise change the value: 2147483647 passes,
        // 2147483648 is refused.
        if (value.integer < INT32_MIN || value.integer > INT32_MAX)
            fail(line_, "number out of range");
        return int(value.integer);
    }

    const String &string(const LayoutValue &value) const
    {
        if (value.kind != LayoutValue::Kind::String)
            fail(line_, "expected a string");
        return value.text;
    }

    // The value that `names` pairs with the name given; fails for any other.
    template <class Enum, size_t N>
    Enum choice(const LayoutValue &value, const std::pair<const char *, Enum> (&names)[N]) const
    {
        // The comparison is exact, so case counts. N is deduced from the table, which lets a
        // caller add a row without keeping a count anywhere.
        if (value.kind == LayoutValue::Kind::Name)
            for (const auto &[name, result] : names)
                if (value.name == name)
                    return result;
        // Tested after the search so that a value of the wrong kind and a name missing from the
        // table get different messages.
        if (value.kind != LayoutValue::Kind::Name)
            fail(line_, "expected a name");
        fail(line_, "unknown value \"" + value.name + "\"");
    }

    bool boolean(const LayoutValue &value) const
    {
        // Spelled as the layout has them; "true" in lower case is an unknown value.
        static constexpr std::pair<const char *, bool> kNames[] = {{"True", true}, {"False", false}};
        return choice(value, kNames);
    }

    TFontStyles fontStyles(const LayoutValue &value) const
    {
        static constexpr std::pair<const char *, TFontStyle> kNames[] = {{"fsBold", TFontStyle::fsBold},
                                                                         {"fsItalic", TFontStyle::fsItalic},
                                                                         {"fsUnderline", TFontStyle::fsUnderline},
                                                                         {"fsStrikeOut", TFontStyle::fsStrikeOut}};
        if (value.kind != LayoutValue::Kind::Set)
            fail(line_, "expected a set");
        TFontStyles styles;
        // Set items are bare strings, so each is wrapped in a Name value for choice() to look up.
        // [fsBold, fsItalic] makes two lookups, [] makes none, and one unknown item fails the
        // whole setting.
        for (const std::string &item : value.items)
            styles.Include(choice(LayoutValue{LayoutValue::Kind::Name, 0, {}, item, {}}, kNames));
        return styles;
    }

    TColor color(const LayoutValue &value) const
    {
        static constexpr std::pair<const char *, TColor> kNames[] = {{"clWindowText", clWindowText},
                                                                     {"clBtnFace", clBtnFace},
                                                                     {"clWindow", clWindow},
                                                                     {"clBlack", clBlack},
                                                                     {"clMaroon", clMaroon},
                                                                     {"clGreen", clGreen},
                                                                     {"clOlive", clOlive},
                                                                     {"clNavy", clNavy},
                                                                     {"clPurple", clPurple},
                                                                     {"clTeal", clTeal},
                                                                     {"clGray", clGray},
                                                                     {"clSilver", clSilver},
                                                                     {"clRed", clRed},
                                                                     {"clLime", clLime},
                                                                     {"clYellow", clYellow},
                                                                     {"clBlue", clBlue},
                                                                     {"clFuchsia", clFuchsia},
                                                                     {"clAqua", clAqua},
                                                                     {"clWhite", clWhite}};
        // A number bypasses the table and needs only to fit an int; names must be listed.
        if (value.kind == LayoutValue::Kind::Integer)
            return TColor(integer(value));
        return choice(value, kNames);
    }

    TFontCharset charset(const LayoutValue &value) const
    {
        static constexpr std::pair<const char *, TFontCharset> kNames[] = {{"ANSI_CHARSET", ANSI_CHARSET},
                                                                           {"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                                                           {"SYMBOL_CHARSET", SYMBOL_CHARSET},
                                                                           {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET}};
        // Numbers bypass the table here too, so a character set without a row can still be given
        // by its number.
        if (value.kind == LayoutValue::Kind::Integer)
            return TFontCharset(integer(value));
        return choice(value, kNames);
    }

    // A component of the form, named in a setting (Menu = MainMenu1).
    template <class T>
    T *component(const LayoutValue &value) const
    {
        // Name and type must both match: a component of the right name but another class is also
        // reported as missing. Direct children are enough, because nested menu items too are
        // created with the form as owner.
        if (value.kind == LayoutValue::Kind::Name)
            if (auto *found = form_.findChild<T *>(QString::fromStdString(value.name), Qt::FindDirectChildrenOnly))
                return found;
        fail(line_, "no such component \"" + value.name + "\"");
    }

private:
    // parent_item is the menu or menu item that holds the object, or null for one directly under
    // the form.
    TComponent *createObject(const LayoutObject &object, TComponent *parent_item);
    // deferred picks the pass: false applies everything except references, true applies the
    // references alone.
    void applySettings(const LayoutObject &object, TComponent &component, bool deferred);
    void bindEvent(const LayoutSetting &setting, TComponent &component);
    void storeInField(const LayoutObject &object, TComponent &component);

    TForm &form_;
    const std::string &source_;
    // The line reported by the value conversions; it must be set before a setter runs.
    int line_ = 0;
    const LayoutObject *object_ = nullptr;   // the object being created or set
    const LayoutSetting *setting_ = nullptr; // the setting being applied
    // In creation order: the form first, then each parent before its children. The object pointers
    // lead into the layout tree, which must not change or go away during the load.
    std::vector<std::pair<const LayoutObject *, TComponent *>> created_;
};

// Settings that name other components are applied once every component exists.
bool isReference(const std::string &name) { return name == "Menu"; }

// Changes one property of a component's font by copying the font, altering the copy and setting it
// back whole, so each Font line builds on those before it. change is a plain function pointer, so
// the lambdas given for it cannot capture; they get the loader and value as arguments.
template <class T>
void withFont(TComponent &component, Loader &loader, const LayoutValue &value,
              void (*change)(Loader &, TFont &, const LayoutValue &))
{
    // Unchecked cast: it holds because a setter is registered in the table of class T and reached
    // through that class's entry.
    auto &target = static_cast<T &>(component);
    TFont font = target.Font();
    change(loader, font, value);
    target.SetFont(font);
}

// Works for a T with Font() and SetFont(). The outer lambda has the shape of a Setter, the inner
// one changes a single property. TRichEdit is not given these: a Font line on it fails, and load()
// hands it the form's font at the end.
template <class T>
void addFontSettings(std::map<std::string, Setter, std::less<>> &settings)
{
    settings["Font.Name"] = [](Loader &l, TComponent &c, const LayoutValue &v) {
        withFont<T>(c, l, v, [](Loader &l, TFont &f, const LayoutValue &v) { f.SetName(l.string(v)); });
    };
    settings["Font.Height"] = [](Loader &l, TComponent &c, const LayoutValue &v) {
        withFont<T>(c, l, v, [](Loader &l, TFont &f, const LayoutValue &v) { f.SetHeight(l.integer(v)); });
    };
    settings["Font.Style"] = [](Loader &l, TComponent &c, const LayoutValue &v) {
        withFont<T>(c, l, v, [](Loader &l, TFont &f, const LayoutValue &v) { f.SetStyle(l.fontStyles(v)); });
    };
    settings["Font.Color"] = [](Loader &l, TComponent &c, const LayoutValue &v) {
        withFont<T>(c, l, v, [](Loader &l, TFont &f, const LayoutValue &v) { f.SetColor(l.color(v)); });
    };
    settings["Font.Charset"] = [](Loader &l, TComponent &c, const LayoutValue &v) {
        withFont<T>(c, l, v, [](Loader &l, TFont &f, const LayoutValue &v) { f.SetCharset(l.charset(v)); });
    };
}

// Separate from the bounds because the form takes its position from here but its size from
// ClientWidth and ClientHeight; a plain Width on a form is an unknown setting.
template <class T>
void addPositionSettings(std::map<std::string, Setter, std::less<>> &settings)
{
    settings["Left"] = [](Loader &l, TComponent &c, const LayoutValue &v) {
        static_cast<T &>(c).SetLeft(l.integer(v));
    };
    settings["Top"] = [](Loader &l, TComponent &c, const LayoutValue &v) { static_cast<T &>(c).SetTop(l.integer(v)); };
}

template <class T>
void addBoundsSettings(std::map<std::string, Setter, std::less<>> &settings)
{
    addPositionSettings<T>(settings);
    settings["Width"] = [](Loader &l, TComponent &c, const LayoutValue &v) {
        static_cast<T &>(c).SetWidth(l.integer(v));
    };
    settings["Height"] = [](Loader &l, TComponent &c, const LayoutValue &v) {
        static_cast<T &>(c).SetHeight(l.integer(v));
    };
}

// The creation function is null because the form already exists when its layout is loaded;
// createObject() never looks in this entry.
ComponentClass formClass()
{
    ComponentClass form{nullptr, {}};
    auto &s = form.settings;
    addPositionSettings<TForm>(s);
    addFontSettings<TForm>(s);
    s["ClientWidth"] = [](Loader &l, TComponent &c, const LayoutValue &v) {
        static_cast<TForm &>(c).SetClientWidth(l.integer(v));
    };
    s["ClientHeight"] = [](Loader &l, TComponent &c, const LayoutValue &v) {
        static_cast<TForm &>(c).SetClientHeight(l.integer(v));
    };
    s["Caption"] = [](Loader &l, TComponent &c, const LayoutValue &v) {
        static_cast<TForm &>(c).SetCaption(l.string(v));
    };
    s["Color"] = [](Loader &l, TComponent &c, const LayoutValue &v) { static_cast<TForm &>(c).SetColor(l.color(v)); };
    s["BorderStyle"] = [](Loader &l, TComponent &c, const LayoutValue &v) {
        static constexpr std::pair<const char *, TFormBorderStyle> kNames[] = {
            {"bsNone", TFormBorderStyle::bsNone},
            {"bsSingle", TFormBorderStyle::bsSingle},
            {"bsSizeable", TFormBorderStyle::bsSizeable}};
        static_cast<TForm &>(c).SetBorderStyle(l.choice(v, kNames));
    };
    s["Menu"] = [](Loader &l, TComponent &c, const LayoutValue &v) {
        // Runs in the second pass, so Menu = MainMenu1 may stand in the layout ahead of the object
        // MainMenu1 itself.
        static_cast<TForm &>(c).SetMenu(l.component<TMainMenu>(v));
    };
    // Design-time facts: the density and text height the layout was made for
    // (Qt does the scaling), and the order of OnCreate, which here always
    // runs after the whole layout is loaded.
    s["PixelsPerInch"] = [](Loader &l, TComponent &, const LayoutValue &v) { l.integer(v); };
    // The conversion is called for its check alone: a value that is not a number still fails,
    // while the number is dropped.
    s["TextHeight"] = [](Loader &l, TComponent &, const LayoutValue &v) { l.integer(v); };
    s["OldCreateOrder"] = [](Loader &l, TComponent &, const LayoutValue &v) {
        // False matches what the loader does anyway and needs no action.
        if (l.boolean(v))
            l.fail("OldCreateOrder = True is not supported");
    };
    return form;
}

// Built at the first call by a lambda run on the spot, which lets the table be const afterwards.
// To support another component class, add its creation function and setters here; events go into
// eventOf() instead.
const std::map<std::string, ComponentClass, std::less<>> &componentClasses()
{
    static const auto classes = [] {
        std::map<std::string, ComponentClass, std::less<>> c;
        c["TRichEdit"].create = create<TRichEdit>;
        addBoundsSettings<TRichEdit>(c["TRichEdit"].settings);
        c["TRichEdit"].settings["ScrollBars"] = [](Loader &l, TComponent &comp, const LayoutValue &v) {
            static constexpr std::pair<const char *, TScrollStyle> kNames[] = {
                {"ssNone", TScrollStyle::ssNone},
                {"ssHorizontal", TScrollStyle::ssHorizontal},
                {"ssVertical", TScrollStyle::ssVertical},
                {"ssBoth", TScrollStyle::ssBoth}};
            static_cast<TRichEdit &>(comp).SetScrollBars(l.choice(v, kNames));
        };
        c["TRichEdit"].settings["TabOrder"] = [](Loader &l, TComponent &comp, const LayoutValue &v) {
            static_cast<TRichEdit &>(comp).SetTabOrder(l.integer(v));
        };
        c["TStatusBar"].create = create<TStatusBar>;
        addBoundsSettings<TStatusBar>(c["TStatusBar"].settings);
        c["TStatusBar"].settings["Panels"] = [](Loader &l, TComponent &, const LayoutValue &v) {
            // An empty set is accepted and changes nothing; a set with items, or a value of
            // another kind, fails.
            if (v.kind != LayoutValue::Kind::Set || !v.items.empty())
                l.fail("a status bar's panels can only be empty: Panels = []");
        };
        c["TMainMenu"].create = create<TMainMenu>;
        c["TMenuItem"].create = create<TMenuItem>;
        c["TMenuItem"].settings["Caption"] = [](Loader &l, TComponent &comp, const LayoutValue &v) {
            static_cast<TMenuItem &>(comp).SetCaption(l.string(v));
        };
        c["TOpenDialog"].create = create<TOpenDialog>;
        c["TSaveDialog"].create = create<TSaveDialog>;
        c["TPrintDialog"].create = create<TPrintDialog>;
        c["TFindDialog"].create = create<TFindDialog>;
        c["TFontDialog"].create = create<TFontDialog>;
        addFontSettings<TFontDialog>(c["TFontDialog"].settings);
        return c;
    }();
    return classes;
}

// Kept out of componentClasses() because a layout names the form by the program's own class, which
// a fixed table of names cannot list.
const ComponentClass &theFormClass()
{
    static const ComponentClass form = formClass();
    return form;
}

// Returns the address of the component's event member, for bindEvent() to fill. Null means that
// this kind of component has no such event, as with OnClick on a TRichEdit.
TNotifyEvent *eventOf(TComponent &component, const std::string &name)
{
    if (auto *form = qobject_cast<TForm *>(&component)) {
        if (name == "OnCreate")
            return &form->OnCreate;
        if (name == "OnResize")
            return &form->OnResize;
    } else if (auto *item = qobject_cast<TMenuItem *>(&component)) {
        if (name == "OnClick")
            return &item->OnClick;
    } else if (auto *find = qobject_cast<TFindDialog *>(&component)) {
        if (name == "OnFind")
            return &find->OnFind;
    }
    return nullptr;
}

const ComponentClass &classOf(const TComponent &component, const LayoutObject &object)
{
    if (qobject_cast<const TForm *>(&component))
        return theFormClass();
    // The lookup cannot miss: createObject() has already found this class name, or failed, before
    // the component entered created_.
    return componentClasses().find(object.class_name)->second;
}

void Loader::load(const LayoutObject &root)
{
    // Set before the first check so that even a class mismatch names the form in its message.
    object_ = &root;
    // The names must be equal; a layout written for a base class is refused for a form derived
    // from it.
    if (root.class_name != form_.metaObject()->className())
        fail(root.line, std::string("the layout is not for the class ") + form_.metaObject()->className());
    form_.SetName(QString::fromStdString(root.name).toStdU16String());
    // The form goes in first, so its own settings are applied ahead of those of its components.
    created_.emplace_back(&root, &form_);
    for (const LayoutObject &child : root.children)
        createObject(child, nullptr);
    // Starts only when the whole tree exists, so an error in the structure shows up before any
    // setting has been applied.
    for (auto [object, component] : created_)
        applySettings(*object, *component, false);
    for (auto [object, component] : created_)
        applySettings(*object, *component, true);
    // The editor shows the form's font (its ParentFont).
    for (TRichEdit *edit : form_.findChildren<TRichEdit *>(Qt::FindDirectChildrenOnly))
        edit->SetFont(form_.Font());
}

// Creates one object and then, by recursion, the objects inside it, without applying settings.
// Should a check fail midway, the components made so far stay with the form.
TComponent *Loader::createObject(const LayoutObject &object, TComponent *parent_item)
{
    line_ = object.line;
    object_ = &object;
    const auto found = componentClasses().find(object.class_name);
    if (found == componentClasses().end())
        fail(object.line, "unknown class");
    // Names must be unique over the whole form, however deep the nesting, since references and
    // fields go by name alone. The test has to come before the new component gets its name, or it
    // would find that one.
    if (form_.findChild<TComponent *>(QString::fromStdString(object.name), Qt::FindDirectChildrenOnly))
        fail(object.line, "a second component of this name");
    TComponent *component = found->second.create(&form_);
    component->SetName(QString::fromStdString(object.name).toStdU16String());
    created_.emplace_back(&object, component);
    storeInField(object, *component);

    auto *item = qobject_cast<TMenuItem *>(component);
    if (parent_item) {
        if (!item)
            fail(object.line, "only menu items can stand inside a menu");
        // The parent is a main menu or else a menu item: the holds_items test below lets no other
        // kind become a parent, which is what the static_cast relies on.
        if (auto *menu = qobject_cast<TMainMenu *>(parent_item))
            menu->Add(item);
        else
            static_cast<TMenuItem *>(parent_item)->Add(item);
    } else if (item) {
        fail(object.line, "a menu item must stand inside a menu");
    }
    const bool holds_items = item || qobject_cast<TMainMenu *>(component);
    for (const LayoutObject &child : object.children) {
        // Tested before the child is created. The message spells out the child's name because
        // object_ still points to the parent.
        if (!holds_items)
            fail(child.line, "cannot hold other components (" + child.name + ")");
        createObject(child, component);
        // The recursive call left object_ at the child or deeper; without this an error at the
        // next child would name the wrong holder.
        object_ = &object;
    }
    return component;
}

// Connects a component to the form's Qt property of the same name, so that form code can use it as
// a member.
void Loader::storeInField(const LayoutObject &object, TComponent &component)
{
    const QMetaObject *meta = form_.metaObject();
    const int index = meta->indexOfProperty(object.name.c_str());
    // A field is optional; a component without one can still be found by its name.
    if (index < 0)
        return;
    const QMetaProperty field = meta->property(index);
    const QMetaObject *field_class = field.metaType().metaObject();
    // The class is null for a property that is not an object pointer, such as an int. A field of a
    // base class is accepted: a TComponent pointer can hold a TRichEdit.
    if (!field_class || !component.metaObject()->inherits(field_class))
        fail(object.line, "the form's field of this name is not a " + object.class_name);
    // QVariant copies its value from an address, here that of a pointer, so it needs &pointer and
    // not the component itself. It reads those bytes as the field's own pointer type, which
    // requires TComponent to lie at the start of the component classes.
    TComponent *pointer = &component;
    field.write(&form_, QVariant(field.metaType(), &pointer));
}

void Loader::applySettings(const LayoutObject &object, TComponent &component, bool deferred)
{
    const ComponentClass &component_class = classOf(component, object);
    object_ = &object;
    for (const LayoutSetting &setting : object.settings) {
        // Sends each setting to exactly one of the two passes: Width is skipped when deferred is
        // true, Menu when it is false.
        if (isReference(setting.name) != deferred)
            continue;
        line_ = setting.line;
        // The prefix alone decides, ahead of the table, so a setter registered under a name
        // beginning with "On" would never be reached.
        if (setting.name.starts_with("On")) {
            bindEvent(setting, component);
            continue;
        }
        const auto setter = component_class.settings.find(setting.name);
        if (setter == component_class.settings.end())
            fail(setting.line, "no setting \"" + setting.name + "\"");
        // Set just around the setter call, for its error messages. The failures raised outside it
        // put the setting's name in their own text.
        setting_ = &setting;
        setter->second(*this, component, setting.value);
        setting_ = nullptr;
    }
}

// Resolves the handler's name while loading, so a misspelt handler stops the load instead of going
// unnoticed until the event occurs.
void Loader::bindEvent(const LayoutSetting &setting, TComponent &component)
{
    TNotifyEvent *event = eventOf(component, setting.name);
    if (!event)
        fail(setting.line, "no event \"" + setting.name + "\"");
    if (setting.value.kind != LayoutValue::Kind::Name)
        fail(setting.line, setting.name + " takes the name of a handler");
    // OnClick = OpenClick looks for "OpenClick(TObject*)". Qt compares normalized signatures, so
    // the text must have no spaces, and the handler must be declared as a slot taking exactly this
    // parameter.
    const QByteArray signature = QByteArray::fromStdString(setting.value.name) + "(TObject*)";
    const int index = form_.metaObject()->indexOfSlot(signature.constData());
    if (index < 0)
        fail(setting.line,
             setting.name + ": no handler \"" + setting.value.name + "\" in " + form_.metaObject()->className());
    // The event gets the slot's index, which is valid for this form's class, together with the
    // form to call it on.
    event->Bind(&form_, index);
}

} // namespace

void loadLayout(TForm &form, std::string_view text, const std::string &source)
{
    // The text is parsed in full before load() touches the form, so a parse error leaves the form
    // as it was. The parsed tree is a temporary that lives until the end of this statement, as
    // long as the loader's pointers into it are used.
    Loader(form, source).load(readLayout(text, source));
}
