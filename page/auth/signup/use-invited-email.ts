import { useEffect, useState } from "react";

/** The e-mail an invitation was sent to, once fetched; a failed fetch leaves it unknown. */
export function useInvitedEmail(invite: string | null | undefined, fetchDetails: (uuid: string) => Promise<{ email?: string }>): string | null {
  const [email, setEmail] = useState<string | null>(null);
  useEffect(() => {
    if (!invite) return;
    let open = true;
    fetchDetails(invite)
      .then((details) => {
        if (open && details.email) setEmail(details.email);
      })
      .catch(() => undefined);
    return () => {
      open = false;
    };
  }, [invite, fetchDetails]);
  return email;
}
