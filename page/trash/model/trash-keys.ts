import type { NormalisedTrashParams } from "./trash-api";
import type { TrashListType } from "./trash-records";

/** Every trash query of a company begins with this. */
export function trashQueryKey(companyUuid: string | null | undefined): readonly unknown[] {
  return ["trash", companyUuid || "unknown-enterprise"];
}

export function trashListKey(companyUuid: string | null | undefined, type: TrashListType, params: NormalisedTrashParams): readonly unknown[] {
  const { search, responsible, from, to, order, sortBy, per_page } = params;
  return [...trashQueryKey(companyUuid), type, "infinite", search, responsible, from, to, order, sortBy, per_page];
}

export function trashCountsKey(companyUuid: string | null | undefined): readonly unknown[] {
  return [...trashQueryKey(companyUuid), "counts"];
}
