// A named part of a form, owned by it (the owner deletes its components).
#pragma once

#include "vcl/object.h"
#include "vcl/text_types.h"

class TComponent : public TObject {
    Q_OBJECT
public:
    explicit TComponent(TComponent *owner);

    String Name() const;
    void SetName(const String &name);
    TComponent *Owner() const;
};
