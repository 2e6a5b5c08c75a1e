import { useEffect, useRef } from "react";
import { Outlet, useNavigate, useSearchParams } from "react-router";
import { setSessionItem } from "../core/api";
import { toast } from "../core/ui/toast";
import { useAuth } from "../auth";
import { acceptUserInvite } from "./invitations-api";

/** Inside the sign-in gate: an invitation named by `?invite=` is accepted once, then the matched child shows. */
export function InviteParamAcceptance() {
  const { isAuthenticated, updateUserContext } = useAuth();
  const [params, setParams] = useSearchParams();
  const navigate = useNavigate();
  const invite = isAuthenticated ? params.get("invite") : null;
  const running = useRef(false);

  useEffect(() => {
    if (!invite || running.current) return;
    running.current = true;
    const withoutInvite = () =>
      setParams(
        (current) => {
          const next = new URLSearchParams(current);
          next.delete("invite");
          return next;
        },
        { replace: true },
      );
    void acceptUserInvite(invite)
      .then((answer) => {
        if (!answer.success || !answer.invite_accepted) return;
        if (answer.user) updateUserContext(answer.user);
        const company = answer.invited_enterprise;
        if (!company) return;
        setSessionItem("selectedEnterprise", JSON.stringify(company));
        toast.success(`Você entrou na empresa ${company.name}!`);
        withoutInvite();
        navigate(`/c/${company.uuid}/`, { replace: true });
      })
      .catch(() => {
        withoutInvite();
        navigate("/", { replace: true });
      })
      .finally(() => {
        running.current = false;
      });
  }, [invite, setParams, navigate, updateUserContext]);

  return <Outlet />;
}
