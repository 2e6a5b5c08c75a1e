import { Navigate, useLocation } from "react-router";
import { profileEnterpriseTarget } from "../redirect-rules";

export default function ProfileEnterpriseRedirect() {
  const { pathname, search } = useLocation();
  return <Navigate to={profileEnterpriseTarget(pathname, search)} replace />;
}
