/*
 * Builds the client's objects from the catalogue, so a new catalogue entry needs no change here.
 */
#include "dlms/object_model.h"

#include "cosem/objects.h"
#include "dlms/request_catalogue.h"

void register_catalogue_objects(cosem::ObjectCollection &objects)
{
    for (const CatalogueObject &o : catalogue_objects())
        objects.push_back(cosem::ObjectFactory::CreateObject(o.class_id, o.logical_name));
}
