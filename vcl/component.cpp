/*
 * Keeps a component's name and owner in Qt's own object name and parent link, so there is no
 * second copy to hold in step.
 */
#include "vcl/component.h"

#include <QString>

TComponent::TComponent(TComponent *owner) : TObject(owner) { }

String TComponent::Name() const { return objectName().toStdU16String(); }

void TComponent::SetName(const String &name) { setObjectName(QString::fromStdU16String(name)); }

TComponent *TComponent::Owner() const { return qobject_cast<TComponent *>(parent()); }
