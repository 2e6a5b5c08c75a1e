/** Where a signed-out visitor of an address is sent: the sign-in page with the address to come back to. */
export function loginRedirectFor(pathname: string, search: string): string {
  if (pathname === "/" || pathname === "/login") return "/login";
  return `/login?redirect=${encodeURIComponent(pathname + search)}`;
}
