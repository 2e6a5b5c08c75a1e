// The sort choices of a view's sort menu and how choosing one changes the sort.

export interface SortOption {
  key: string;
  label: string;
  order: "asc" | "desc";
  sortBy: string;
}

export interface SortState {
  order: string;
  sortBy: string;
}

/** The menu's options when a view gives none: creation date, newest or oldest first. */
export function creationSortOptions(createdAtLabel: string): SortOption[] {
  return [
    { key: "desc", label: `${createdAtLabel} ↓`, order: "desc", sortBy: "created_at" },
    { key: "asc_created_at", label: `${createdAtLabel} ↑`, order: "asc", sortBy: "created_at" },
  ];
}

export const isChosen = (option: SortOption, state: SortState) => option.order === state.order && option.sortBy === state.sortBy;

/** The sort after choosing `option`: choosing the chosen one goes back to the default (or to no sort). */
export function chooseSort(option: SortOption, state: SortState, defaultSelection: SortOption | null | undefined): SortState {
  if (!isChosen(option, state)) return { order: option.order, sortBy: option.sortBy };
  return defaultSelection ? { order: defaultSelection.order, sortBy: defaultSelection.sortBy } : { order: "", sortBy: "" };
}

/**
 * Whether the menu's dot shows. Without a default named the first option is
 * the default; with null any sort counts; with an option, leaving it counts.
 */
export function sortIndicator(options: readonly SortOption[], state: SortState, defaultSelection: SortOption | null | undefined, explicit?: boolean): boolean {
  if (explicit !== undefined) return explicit;
  if (defaultSelection === null) return state.order !== "" || state.sortBy !== "";
  const reference = defaultSelection ?? options[0];
  return reference ? !isChosen(reference, state) : false;
}
