import type { ConnectionSharedUser, EnterpriseConnection } from "../../connections";
import type { PartnerPerson } from "./partner-input";

/**
 * The people partner companies share with this one, each with the company
 * they come from; a person shared through two connections is listed once.
 */
export function partnerPeople(connections: readonly EnterpriseConnection[], sharedLists: readonly (readonly ConnectionSharedUser[] | undefined)[]): PartnerPerson[] {
  const people = new Map<number, PartnerPerson>();
  connections.forEach((connection, index) => {
    for (const shared of sharedLists[index] ?? []) {
      if (shared.is_from_my_enterprise || people.has(shared.user.id)) continue;
      const photo = (shared.user as { profile_photo_path?: unknown }).profile_photo_path;
      people.set(shared.user.id, {
        id: shared.user.id,
        name: shared.user.name.trim() || shared.user.email || "—",
        email: shared.user.email,
        photo: typeof photo === "string" && photo ? photo : null,
        origin_enterprise: connection.partner_enterprise,
      });
    }
  });
  return [...people.values()];
}
