/** The settings address an old company-profile address stands for. */
export function profileEnterpriseTarget(pathname: string, search: string): string {
  return pathname.replace("/profile/profile-enterprise", "/settings") + search;
}

/**
 * The board address that carries a task in its query, or null when nothing changes:
 * /c/C/e/E/t/9/k becomes /c/C/e/E/k?task_id=9, /c/C/t/9/k gains ?task_id=9.
 */
export function taskIdTarget(pathname: string, search: string, taskId: string | undefined): string | null {
  const query = new URLSearchParams(search);
  if (!taskId || query.has("task_id")) return null;
  query.set("task_id", taskId);
  const path = pathname.replace(/(\/e\/[^/]+)\/t\/[^/]+\/k$/, "$1/k");
  return `${path}?${query.toString()}`;
}

/** A tab of the user's profile page in a company, or the root without a company. */
export function profileTabTarget(enterpriseId: string | undefined, tab: "language" | "security"): string {
  return enterpriseId ? `/c/${enterpriseId}/profile/profile-user?tab=${tab}` : "/";
}
