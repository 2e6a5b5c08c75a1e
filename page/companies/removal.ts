import { parseEnterprise, type Enterprise } from "./types";

/** Where a user who lost the company goes: the suggested company's same page, else onboarding. */
export function removalTarget(path: string, suggestion: Enterprise | null): string {
  if (!suggestion) return "/onboarding";
  const company = /^\/c\/[^/?#]+/;
  return company.test(path) ? path.replace(company, `/c/${encodeURIComponent(suggestion.uuid)}`) : `/c/${encodeURIComponent(suggestion.uuid)}`;
}

/** The suggested company of a refusal or of the removal event, when it names one. */
export function suggestedEnterpriseOf(payload: unknown): Enterprise | null {
  if (payload === null || typeof payload !== "object") return null;
  const record = payload as Record<string, unknown>;
  const data = record.data;
  const candidate = record.suggested_enterprise ?? (data && typeof data === "object" ? (data as Record<string, unknown>).suggested_enterprise : undefined);
  return parseEnterprise(candidate);
}
