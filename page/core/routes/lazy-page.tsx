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
