#pragma once
// The polymorphic base of every object a table row may own (scenes,
// materials, images): the row deletes it through this base.
class KtTblObject {
public:
    virtual ~KtTblObject() = default;
};
