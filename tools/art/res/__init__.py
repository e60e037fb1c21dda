"""The pictures, sounds and song that Plakora 2 carries in its own resources.

Every module here draws or synthesises one kind of resource from code alone, so
the same sources always give the same bytes."""
