/**
 * A value made the first time it is asked for. Record schemas take a few
 * milliseconds each to build; the modules holding them load with the
 * signed-in application, and most of them are read only after its first
 * screen has shown.
 */
export function madeOnFirstUse<T>(make: () => T): () => T {
  let made: { value: T } | undefined;
  return () => (made ??= { value: make() }).value;
}
