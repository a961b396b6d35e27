import Vendora

// The avatar of a row of the customer search.
CustomerListItemPhotoWidget {
    property var entry
    title: entry.title
    picturePath: entry.picturePath
}
