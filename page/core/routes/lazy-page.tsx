import { lazy, Suspense, useEffect, useState, type ComponentType, type LazyExoticComponent, type ReactNode } from "react";

type Loader = () => Promise<{ default: ComponentType }>;

function withPlaceholder(Page: LazyExoticComponent<ComponentType>, placeholder?: ReactNode): ReactNode {
  return placeholder === undefined ? (
    <Page />
  ) : (
    <Suspense fallback={placeholder}>
      <Page />
    </Suspense>
  );
}

/**
 * A route element whose module loads on the first visit, with a placeholder
 * shaped like the page when given. Call it once per module (at module level).
 */
export function lazyPage(load: Loader, placeholder?: ReactNode): ReactNode {
  return withPlaceholder(lazy(load), placeholder);
}

/**
 * A module loader that hands over an arrived module synchronously. React's
 * `lazy` renders such a module at once; a plain `import()` makes the first
 * render suspend even when the module is already loaded (preloaded), which
 * shows the placeholder and then holds the page back by React's reveal
 * throttle (up to 300 ms).
 */
export function preloadableModule<M>(load: () => Promise<M>): () => Promise<M> {
  let arrived: { module: M } | undefined;
  let loading: Promise<M> | undefined;
  return () => {
    // `lazy` reads only `then`: a thenable that answers at once is rendered without suspending
    if (arrived) return { then: (resolve: (module: M) => unknown) => resolve(arrived!.module) } as unknown as Promise<M>;
    loading ??= load().then(
      (module) => ((arrived = { module }), module),
      (error: unknown) => {
        loading = undefined;
        throw error;
      },
    );
    return loading;
  };
}

type PageModule = { default: ComponentType };

/**
 * A route element for a module from `preloadableModule`, swapped in by state
 * rather than behind a suspense boundary: content revealed after a suspense
 * fallback is held back by React (up to 300 ms), which a page whose module
 * arrives after its route's checks would pay on every first visit. Until the
 * module is in, the element shows `placeholder`; a module that cannot load
 * is reported by the screen's failure boundary.
 */
export function statePage(load: () => Promise<PageModule>, placeholder: ReactNode = null): ReactNode {
  return <StatePage load={load} placeholder={placeholder} />;
}

type Loaded = { Page: ComponentType } | { failure: unknown } | null;

function StatePage({ load, placeholder }: { load: () => Promise<PageModule>; placeholder: ReactNode }) {
  // a module already in (preloaded) answers at once: the first render draws it
  const [loaded, setLoaded] = useState<Loaded>(() => {
    let now: Loaded = null;
    load().then(
      (module) => (now = { Page: module.default }),
      () => undefined,
    );
    return now;
  });
  useEffect(() => {
    if (loaded !== null) return;
    let current = true;
    load().then(
      (module) => current && setLoaded({ Page: module.default }),
      (failure: unknown) => current && setLoaded({ failure }),
    );
    return () => {
      current = false;
    };
  }, [load, loaded]);
  if (loaded === null) return placeholder;
  if ("failure" in loaded) throw loaded.failure;
  return <loaded.Page />;
}

const pending = new Map<string, LazyExoticComponent<ComponentType>>();

/** A page that a later piece of work builds: the shared placeholder module, under the page's final name. */
export function pendingPage(name: string, placeholder?: ReactNode): ReactNode {
  let Page = pending.get(name);
  if (!Page) {
    Page = lazy(() => import("./PendingPage").then((module) => ({ default: module.pendingPageFor(name) })));
    pending.set(name, Page);
  }
  return withPlaceholder(Page, placeholder);
}
