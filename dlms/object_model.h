#pragma once

// The COSEM objects the link registers in every new client: the objects of the request
// catalogue, which also lists the current association and two push setups without rows.
// Fresh objects per association, so nothing read over one connection survives into the next.

namespace cosem {
class ObjectCollection;
}

// Creates the object of every catalogue object (catalogue_objects(), in order) and appends
// them to the collection.
void register_catalogue_objects(cosem::ObjectCollection &objects);
