export {
  sanitizeInternalPath,
  isAppHost,
  toInAppPath,
  publicWebAppHost,
  deepLinkFor,
  DEEP_LINK_BASE,
} from "./paths";
export { registerNavigate, navigateTo } from "./navigation";
export type { NavigateFunction } from "./navigation";
export {
  setShellCheck,
  getPublicOrigin,
  absoluteAppUrl,
  buildShareLink,
  environmentShareLink,
  folderShareLink,
  chatShareLink,
  noteShareLink,
  memberShareLink,
  currentLocationShareLink,
  currentViewShareLink,
  viewSharePath,
} from "./share-links";
export { safeImageSrc, safeLinkHref, safeMediaSrc } from "./safe-url";
