import { Navigate, useParams } from "react-router";
import { profileTabTarget } from "../redirect-rules";

export default function LanguageRedirect() {
  const { enterprise_id: enterpriseId } = useParams();
  return <Navigate to={profileTabTarget(enterpriseId, "language")} replace />;
}
