/*
 * Gives the initials for a title through StringExtensions::getInitials.
 */
#include "pos_v3/components/customer_list_item_photo.h"

#include "string_extensions.h"

QString CustomerListItemPhoto::initialsOf(const QString &title)
{
    return StringExtensions::getInitials(title);
}
