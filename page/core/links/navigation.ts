/** Moves the router to an in-app path without reloading. */
export type NavigateFunction = (path: string) => void;

let registered: NavigateFunction | null = null;

/** The router's navigation while it is mounted; null removes it. */
export function registerNavigate(navigate: NavigateFunction | null): void {
  registered = navigate;
}

/** In-app navigation usable outside components; a full load until a router registers itself. */
export function navigateTo(path: string): void {
  if (registered) {
    registered(path);
    return;
  }
  window.location.assign(path);
}
