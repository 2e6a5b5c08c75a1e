import { createContext, useContext } from "react";

/** Finds the member records known for a user id; features that hold member lists provide it. */
export type MemberLookup = (id: string | number) => unknown[];

export const MemberLookupContext = createContext<MemberLookup | null>(null);

/** The member records for an identity; none outside a lookup provider. */
export function useMemberLookup(id: string | number | null): unknown[] {
  const lookup = useContext(MemberLookupContext);
  if (!lookup || id === null || id === "") return [];
  return lookup(id);
}
