function decode(segment: string): string {
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

/** The company and environment uuids an address names. */
export function routeScope(pathname: string): { companyUuid: string | null; environmentUuid: string | null } {
  const company = /^\/c\/([^/?#]+)/.exec(pathname)?.[1];
  const environment = /\/e\/([^/?#]+)/.exec(pathname)?.[1];
  return { companyUuid: company ? decode(company) : null, environmentUuid: company && environment ? decode(environment) : null };
}
