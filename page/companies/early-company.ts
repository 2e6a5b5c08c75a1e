// The company an address names, made the tab's current one as the signed-in
// application loads when the tab holds another or none: looked up, then made
// the user's current company at the service. The route loader mounts only
// after the application's first render and waits for both before the company's
// frame draws; it takes this run instead of starting its own.
import { earlyAnswer } from "../core/boot/early-answer";
import { getEnterpriseByUuid, switchEnterprise } from "./companies-api";
import { adoptLastWindowEnterprise, companyUuidInPath, readSelectedEnterprise } from "./selected-enterprise";
import type { Enterprise } from "./types";

const early = earlyAnswer<Enterprise | null>();

/** Begins the run for the company `pathname` names, unless the tab holds that company already. */
export function startEarlyCompanySwitch(pathname: string): void {
  adoptLastWindowEnterprise(pathname);
  const uuid = companyUuidInPath(pathname);
  if (!uuid || readSelectedEnterprise()?.uuid === uuid) return;
  early.start(uuid, async () => {
    const company = await getEnterpriseByUuid(uuid, { params: { _t: Date.now() } });
    if (company) await switchEnterprise(company.id);
    return company;
  });
}

/** The run for `uuid`, once: the company (null when the user cannot open it), already current at the service. */
export const takeEarlyCompanySwitch = (uuid: string) => early.take(uuid);
