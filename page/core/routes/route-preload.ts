/**
 * Work a company screen can start as soon as someone presses its link: its
 * module and its first data load beside the route's own checks instead of
 * after them. The frame's links call `preloadCompanyRoute`; a feature
 * registers what its screen needs under the path below `/c/{company}/`.
 */
type Preload = (companyUuid: string) => void;

const preloads = new Map<string, Preload>();

export function registerCompanyRoutePreload(path: string, preload: Preload): void {
  preloads.set(path, preload);
}

export function preloadCompanyRoute(companyUuid: string, path: string): void {
  preloads.get(path)?.(companyUuid);
}
