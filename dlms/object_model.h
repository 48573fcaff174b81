#pragma once

// The COSEM objects the link registers in every new client: the object of every catalogue row,
// plus the current association and two push setups. Fresh objects per association, so nothing
// read over one connection survives into the next.

#include <cstddef>

namespace cosem {
class ObjectCollection;
}

struct RegisteredObject
{
    int class_id;
    const char *logical_name;
};

// In registration order.
extern const RegisteredObject registered_objects[];
extern const std::size_t registered_object_count;

// Creates the objects of the table in order and appends them to the collection.
void register_catalogue_objects(cosem::ObjectCollection &objects);
