import { getEnterpriseByUuid, getLastEnterprise } from "./companies-api";
import { readSelectedEnterprise } from "./selected-enterprise";
import type { Enterprise } from "./types";

export interface PickOptions {
  excludedEnterpriseUuids: string[];
  preferLastEnterprise: boolean;
}

/** The first of the tab's stored company and the user's last company that still opens. */
export async function pickReachableCompany({ excludedEnterpriseUuids, preferLastEnterprise }: PickOptions): Promise<Enterprise | null> {
  const stored = readSelectedEnterprise()?.uuid ?? null;
  const last = async () => (await getLastEnterprise()).uuid;
  const sources: Array<() => Promise<string | null>> = preferLastEnterprise ? [last, async () => stored] : [async () => stored, last];
  const tried = new Set(excludedEnterpriseUuids);
  for (const source of sources) {
    const uuid = await source();
    if (!uuid || tried.has(uuid)) continue;
    tried.add(uuid);
    try {
      const company = await getEnterpriseByUuid(uuid, { headers: { "X-Enterprise-Id": uuid } });
      if (company) return company;
    } catch {
      // Not reachable either; try the next one.
    }
  }
  return null;
}
