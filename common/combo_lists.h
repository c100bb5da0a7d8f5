#pragma once

// How the lists that combo boxes open are shown, in every window.
//
// Their entries are drawn by the style sheets' item rules, so the
// application sheet's highlighted entry (white on blue) shows everywhere. The
// toolkit's own list drawing takes its colours from the sheets that reach the
// list instead: a form's sheet without a selector (a page's or table's
// background, a text colour) reaches the lists of the combo boxes below it
// and left the highlighted entry white on white, or black on white like the
// rest.
//
// A list opens with every entry whole. A combo box put into a table cell
// comes under the cell's rules after its list's frame took its margins from
// the rules before; the list then opened sized for the new margins but laid
// out with the old ones, an entry short, with a scroll arrow over the last
// (or first) entry.
namespace ComboLists {

// From now on every combo box, made by a form or in code, shows its list so.
// Off again with `false` (tests).
void install(bool on = true);

} // namespace ComboLists
