import { createElement, lazy, Suspense, type ComponentType, type ReactNode } from "react";

type PropsOf<C> = C extends ComponentType<infer P> ? P : never;

/** The module's exports that are components. */
type ComponentKey<M> = { [K in keyof M]: M[K] extends ComponentType<never> ? K : never }[keyof M] & string;

// A lazy component keeps a failed load for good; these swap in a fresh one.
const failedLoads = new Set<() => void>();

// Set while a first screen draws whose parts should wait for its paint.
let held: Promise<void> | null = null;

/**
 * Parts first rendered before `until` settles start their download then: the parts a first screen draws
 * (its dialogs' hosts, the side bar's folder tree) are not part of its first frame anyway, and each asked
 * for during its render costs that render a request, and the frame's paint a download and a parse beside it.
 */
export function holdPartLoadsUntil(until: Promise<void>): void {
  const hold: Promise<void> = until.then(() => {
    if (held === hold) held = null;
  });
  held = hold;
}

/**
 * The components whose module failed to load try it again at their next
 * render: browsers fetch a failed module again when it is imported again.
 */
export function retryFailedLoads(): void {
  for (const renew of [...failedLoads]) renew();
  failedLoads.clear();
}

/**
 * A component whose module loads on its first render, taken by its export
 * name: a feature's index hands out its screens' parts this way so that they
 * load with the screen that shows them, not with the entry. Render it inside a
 * Suspense boundary. A failed load stays failed until `retryFailedLoads`.
 */
export function lazyNamed<M, K extends ComponentKey<M>>(load: () => Promise<M>, name: K): ComponentType<PropsOf<M[K]>> {
  type Props = PropsOf<M[K]>;
  const attempt = () =>
    lazy(() =>
      (held ? held.then(load) : load()).then(
        (module) => ({ default: module[name] as ComponentType<Props> }),
        (failure: unknown) => {
          failedLoads.add(() => (current = attempt()));
          throw failure;
        },
      ),
    );
  let current = attempt();
  function LazyNamed(props: Props) {
    return createElement(current as unknown as ComponentType<object>, props as object);
  }
  LazyNamed.displayName = `Lazy(${name})`;
  return LazyNamed as ComponentType<Props>;
}

/** What a part draws in its place while its module loads; nothing unless named. */
export interface PartFallback {
  fallback?: ReactNode;
}

/**
 * Like `lazyNamed`, with its own boundary that draws nothing while the module
 * loads: for parts a screen of another feature renders (a dialog, a picker),
 * so that their first load never hides the screen around them. A host whose
 * layout would move as the part comes in names a `fallback` of its size: it
 * gives way in the commit that draws the part.
 */
export function lazyPart<M, K extends ComponentKey<M>>(load: () => Promise<M>, name: K): ComponentType<PropsOf<M[K]> & PartFallback> {
  const Part = lazyNamed(load, name) as ComponentType<PropsOf<M[K]> & object>;
  function LazyPart({ fallback = null, ...props }: PropsOf<M[K]> & PartFallback) {
    return createElement(Suspense, { fallback }, createElement(Part, props as PropsOf<M[K]> & object));
  }
  LazyPart.displayName = `Lazy(${name})`;
  return LazyPart;
}
