import { useEffect, useState } from "react";
import { useSearchParams } from "react-router";

/**
 * The restore link's `token`, kept for the request and taken off the address
 * at once (replacing the history entry), so it is not left in the history or
 * shared with the page's address.
 */
export function useRestoreLinkToken(): string | null {
  const [params, setParams] = useSearchParams();
  const [token] = useState(() => params.get("token"));
  useEffect(() => {
    if (!params.has("token")) return;
    setParams(
      (current) => {
        const next = new URLSearchParams(current);
        next.delete("token");
        return next;
      },
      { replace: true },
    );
  }, [params, setParams]);
  return token;
}
