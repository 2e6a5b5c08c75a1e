export { useMinuteTick, createMinuteClock } from "./minute-tick";
export { useCloseOnOutsidePointer, useOutsideClick } from "./outside-press";
export { useDebounce } from "./debounce";
export { useFieldDraft, type FieldDraft, type DraftSave } from "./field-draft";
export { useAsRef, useLazyRef, useIsomorphicLayoutEffect, useComposedRefs, composeRefs } from "./refs";
export { normalizeUrl, isValidUrl } from "./urls";
export { QUERY_GROUPS, invalidateQueryGroups, cancelQueryGroups, snapshotQueryGroups } from "./query-groups";
export { useIsOnline } from "./online";
export { useNearView } from "./near-view";
