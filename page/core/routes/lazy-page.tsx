import { lazy, Suspense, type ComponentType, type LazyExoticComponent, type ReactNode } from "react";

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
